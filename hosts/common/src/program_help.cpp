/*
 * Renders one ProgramHelp either as plain help or as a troff manual page, both built from the same
 * rows. The option rows come from the command line, the command rows from the table, and the
 * environment rows from the pairs given. Plain help lines its rows up through print_help_row,
 * while the manual turns each row into a tagged paragraph and leaves out any section with no rows.
 */
#include "hostscript/program_help.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace hostscript {
namespace {

// The paragraph broken into lines of at most `width` characters at blanks.
std::string wrapped(const std::string& text, std::size_t width) {
  std::string out, line, word;
  std::istringstream words(text);
  while (words >> word) {
    // Fills lines greedily: with width 10, "aaaa bbbb cccc" gives "aaaa bbbb" and "cccc", and a
    // word longer than the width stands alone on its line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The result always ends with a newline, even for empty text.
  return out + line + "\n";
}

void print_rows(const std::vector<std::pair<std::string, std::string>>& rows, std::ostream& out) {
  for (const auto& [usage, help] : rows) print_help_row(out, usage, help);
}

std::vector<std::pair<std::string, std::string>> option_rows(const CommandLine& line) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& d : line.described())
    rows.emplace_back(d.value.empty() ? d.name : d.name + " " + d.value, d.help);
  return rows;
}

std::vector<std::pair<std::string, std::string>> command_rows(const CommandTable& table) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const Command& c : table.rows()) rows.emplace_back(c.usage(), c.help);
  return rows;
}

// Text as troff shows it literally: backslashes and minus signs escaped, and no line starting
// with a control character.
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // A leading . or ' would make troff read the line as a request; \& before it makes it plain
  // text.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

void manual_rows(const char* section, const std::vector<std::pair<std::string, std::string>>& rows,
                 std::ostream& out) {
  // A section with no rows is left out, heading included.
  if (rows.empty()) return;
  out << ".SH " << section << "\n";
  for (const auto& [usage, help] : rows)
    out << ".TP\n.B " << roff(usage) << "\n" << roff(help) << "\n";
}

}  // namespace

const char* version() { return OPTDESK_VERSION; }

int answer(CommandLine::Asked asked, const ProgramHelp& help, std::ostream& out) {
  switch (asked) {
    case CommandLine::Asked::Help:
      print_help(help, out);
      break;
    case CommandLine::Asked::Version:
      out << help.name << " (optdesk) " << version() << "\n";
      break;
    case CommandLine::Asked::Manual:
      print_manual(help, out);
      break;
    // Run prints nothing and still gives exit code 0.
    case CommandLine::Asked::Run:
      break;
  }
  return 0;
}

void print_help(const ProgramHelp& help, std::ostream& out) {
  out << "usage: " << help.name << " " << help.synopsis << "\n" << help.summary << ".\n";
  // The description is wrapped to 79 columns; the row sections below are lined up by
  // print_help_row instead.
  if (!help.description.empty()) out << "\n" << wrapped(help.description, 79);
  if (help.options) {
    out << "\noptions:\n";
    print_rows(option_rows(*help.options), out);
  }
  if (help.commands) {
    out << "\ncommands, one a line of the script:\n";
    help.commands->print_help(out);
  }
  if (!help.environment.empty()) {
    out << "\nenvironment:\n";
    print_rows(help.environment, out);
  }
}

void print_manual(const ProgramHelp& help, std::ostream& out) {
  std::string title = help.name;
  // The cast to unsigned char is needed because std::toupper is undefined for negative char
  // values.
  std::transform(title.begin(), title.end(), title.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // .TH takes the title, section, date, source and manual name; the date is left empty here.
  out << ".TH " << roff(title) << " 1 \"\" \"optdesk " << version() << "\" \"User Commands\"\n"
      << ".SH NAME\n"
      << roff(help.name) << " \\- " << roff(help.summary) << "\n"
      << ".SH SYNOPSIS\n.B " << roff(help.name) << "\n"
      << roff(help.synopsis) << "\n";
  if (!help.description.empty()) out << ".SH DESCRIPTION\n" << roff(help.description) << "\n";
  if (help.options) manual_rows("OPTIONS", option_rows(*help.options), out);
  if (help.commands) manual_rows("COMMANDS", command_rows(*help.commands), out);
  manual_rows("ENVIRONMENT", help.environment, out);
}

}  // namespace hostscript
