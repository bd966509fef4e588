/*
 * Holds a host's commands, named by one word or by two (a command and its verb), and sends
 * tokenized lines to them. run() tries the two-word name first, checks how many arguments follow
 * the name, and hands the whole token list to the row. An unknown first word returns false for the
 * caller to report; a known first word with a bad or missing verb throws a usage error.
 */
#include "hostscript/command_table.h"

#include <algorithm>
#include <stdexcept>

#include "hostscript/script.h"

namespace hostscript {
namespace {

std::string arity_error(const Command& c) {
  if (!c.arity_error.empty()) return c.arity_error;
  // With min 1 and max 3 this gives "NAME takes 1 to 3 argument(s)"; when min equals max, with 2
  // say, it gives "NAME takes 2 argument(s)".
  std::string text = c.name + " takes " + std::to_string(c.min_args);
  if (c.max_args == Command::kAny) return text + " or more argument(s)";
  if (c.max_args > c.min_args) text += " to " + std::to_string(c.max_args);
  return text + " argument(s)";
}

}  // namespace

CommandTable::CommandTable(std::vector<Command> rows) : rows_(std::move(rows)) {
  for (auto it = rows_.begin(); it != rows_.end(); ++it) {
    auto same = [&](const Command& c) { return c.name == it->name; };
    // Each row is compared only with the rows before it, so a duplicate is reported at its second
    // occurrence.
    if (std::find_if(rows_.begin(), it, same) != it)
      throw std::logic_error("two commands named " + it->name);
  }
}

const Command* CommandTable::find(const std::string& name) const {
  for (const Command& c : rows_)
    if (c.name == name) return &c;
  return nullptr;
}

bool CommandTable::has(const std::string& command) const {
  return find(command) || !verbs(command).empty();
}

std::vector<std::string> CommandTable::verbs(const std::string& command) const {
  std::vector<std::string> found;
  const std::string prefix = command + " ";
  for (const Command& c : rows_)
    if (c.name.rfind(prefix, 0) == 0) found.push_back(c.name.substr(prefix.size()));
  return found;
}

bool CommandTable::run(const Args& args) const {
  if (args.empty()) return false;
  std::size_t words = 2;
  // A two-word name wins over a one-word name with the same first word; words records how many
  // tokens the name used, for the argument count below.
  const Command* c = args.size() >= 2 ? find(args[0] + " " + args[1]) : nullptr;
  if (!c) {
    words = 1;
    c = find(args[0]);
  }
  if (!c) {
    std::vector<std::string> known = verbs(args[0]);
    if (known.empty()) return false;
    if (args.size() >= 2) throw ScriptError("unknown " + args[0] + " command: " + args[1]);
    std::string usage = "usage: " + args[0] + " ";
    for (std::size_t i = 0; i < known.size(); ++i) usage += (i ? "|" : "") + known[i];
    throw ScriptError(usage + " ...");
  }
  std::size_t given = args.size() - words;
  if (given < c->min_args || given > c->max_args) throw ScriptError(arity_error(*c));
  c->run(args);
  return true;
}

void CommandTable::print_help(std::ostream& out) const {
  for (const Command& c : rows_) print_help_row(out, c.usage(), c.help);
}

void print_help_row(std::ostream& out, const std::string& usage, const std::string& help) {
  constexpr std::size_t kHelpColumn = 27;  // width of "name arguments" before the help line
  constexpr std::size_t kMinGap = 2;
  // A usage of 10 characters gets 17 blanks, so its help starts 29 characters in; a usage of 25 or
  // more characters gets only 2.
  std::size_t gap = usage.size() + kMinGap > kHelpColumn ? kMinGap : kHelpColumn - usage.size();
  out << "  " << usage << std::string(gap, ' ') << help << "\n";
}

}  // namespace hostscript
