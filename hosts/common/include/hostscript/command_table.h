#pragma once
// A scripted host's commands as one table: each row names a command, its arguments as the help
// shows them, its help line, how many arguments it takes and what runs it. The host's `help` is
// printed from the same rows, so a command cannot be added without being listed. A row may name a
// command and its verb ("reg set"): each verb then declares its own arguments.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace hostscript {

using Args = std::vector<std::string>;  // the command word first

struct Command {
  static constexpr std::size_t kAny = SIZE_MAX;

  std::string name;       // "show", or a command and its verb: "reg set"
  std::string arguments;  // as the help shows them: "C ROW COLUMN VALUE"
  std::string help;
  std::size_t min_args = 0;
  std::size_t max_args = kAny;
  std::function<void(const Args&)> run;
  // "NAME ARGUMENTS" as the help shows it.
  std::string usage() const { return arguments.empty() ? name : name + " " + arguments; }
  // The script error for a wrong number of arguments; empty: "NAME takes MIN[ to MAX] argument(s)".
  std::string arity_error = {};
};

// One line of a help: two blanks, `usage` padded to a column, the help line.
void print_help_row(std::ostream& out, const std::string& usage, const std::string& help);

class CommandTable {
 public:
  // Throws std::logic_error when two rows share a name.
  explicit CommandTable(std::vector<Command> rows);

  // The row named `name`, or null.
  const Command* find(const std::string& name) const;
  // Whether `command` is a row's name or the command of rows with verbs.
  bool has(const std::string& command) const;
  // Runs the row of args[0] (or of args[0] and its verb args[1]) after checking the number of
  // arguments after the name (ScriptError); false when no row names it. A command whose rows
  // have verbs is a ScriptError without one of them.
  bool run(const Args& args) const;
  // One line a row: two blanks, the name and arguments padded to a column, the help line.
  void print_help(std::ostream& out) const;
  const std::vector<Command>& rows() const { return rows_; }

 private:
  // The verbs of the rows named "COMMAND VERB", in table order.
  std::vector<std::string> verbs(const std::string& command) const;

  std::vector<Command> rows_;
};

}  // namespace hostscript
