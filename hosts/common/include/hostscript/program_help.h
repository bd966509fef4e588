#pragma once
// What --help, --version and --man tell of a program, all from the same rows: its options from
// its command line, and for a scripted host the commands of the table that runs them.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "hostscript/command_line.h"
#include "hostscript/command_table.h"

namespace hostscript {

struct ProgramHelp {
  std::string name;         // "fund-host"
  std::string summary;      // one line: what the program is
  std::string synopsis;     // what follows the name: "[OPTIONS] [SCRIPT]"
  std::string description;  // a paragraph
  const CommandLine* options = nullptr;
  const CommandTable* commands = nullptr;  // null for a program without a script
  std::vector<std::pair<std::string, std::string>> environment;  // variable, what it sets
};

// The project's version, as its packages carry it.
const char* version();

// Prints what the command line asked for (help, version or manual page) on out; exit code 0.
int answer(CommandLine::Asked asked, const ProgramHelp& help, std::ostream& out);

void print_help(const ProgramHelp& help, std::ostream& out);
// The same as a manual page of section 1, in troff.
void print_manual(const ProgramHelp& help, std::ostream& out);

}  // namespace hostscript
