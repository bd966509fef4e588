#pragma once
// Running a host's script: reads it a line at a time, counts the lines, skips blank lines and
// comments, runs each command from the host's table and says how it went. A script error prints
// "line N: REASON" on the error stream and ends the script with exit code 1; a question nobody
// answers prints "line N: a question has no answer" and ends it with 2. A person at a terminal is
// prompted before each line and goes on after an error.
#include <atomic>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "hostscript/command_table.h"

namespace hostscript {

// A line whose first non-blank character is '#' (whatever follows), or a blank one.
bool is_comment(const std::string& line);

class ScriptRunner {
 public:
  // How a script ends for a host that runs commands inside modal loops: unwinding them all
  // (Unwind, ScriptRunner::Stopped is thrown through them to run()), or having step() return
  // false so that each loop ends as it would when its input ends (Return).
  enum class Stop { Unwind, Return };
  // What the host does around every command: `run` runs it (through the hook, else from the
  // table); the host adds what follows each command, or prints errors that do not end the script.
  using Around = std::function<void(const Args& args, const std::string& line,
                                    const std::function<void()>& run)>;
  // Runs a command another way (a replay through widgets on screen): true when it ran it, false
  // to have it run from the table.
  using Hook = std::function<bool(const Args& args, const std::string& line)>;
  // Reads the next line; false at the end of the script.
  using Source = std::function<bool(std::string& line)>;
  // Hears how each line went instead of the error stream: empty when it ran or was a comment,
  // else the reason; a script with a reporter never stops on an error.
  using Reporter = std::function<void(const std::string& failure)>;

  struct Stopped {};

  ScriptRunner(const CommandTable& commands, std::ostream& out, std::ostream& err,
               Stop stop = Stop::Unwind);

  void read_from(std::istream& in);
  void read_with(Source source);
  // At a terminal: prints `banner` when run() starts and `NAME> ` before each line, NAME from
  // `where` (empty at the top level); a script error does not end the script.
  void set_interactive(bool interactive, std::string banner, std::function<std::string()> where);
  bool interactive() const { return interactive_; }
  void set_around(Around around) { around_ = std::move(around); }
  void set_hook(Hook hook) { hook_ = std::move(hook); }
  void report_to(Reporter reporter) { reporter_ = std::move(reporter); }

  // Runs lines until one command has run; false at the end of the script or once it stopped.
  // With Stop::Unwind, throws Stopped when the script ends on an error.
  bool step();
  // Runs the script to its end; the exit code.
  int run();
  // Runs one line outside the script's count and its error handling: a comment does nothing, an
  // unknown command or a failing one throws ScriptError.
  void execute(const std::string& line);

  // A script error on the current line that ends the script: "line N: REASON", exit code 1 (a
  // script error's code wins over any other).
  void fail(const std::string& reason);
  // Ends the script without a message; the exit code becomes `code` unless one is set already.
  // Never throws: other threads may stop the script.
  void stop(int code);
  // The exit code, unless one is set already, for a script that goes on.
  void note(int code);
  bool stopped() const { return stopped_; }
  int exit_code() const { return exit_code_; }
  int line_number() const { return line_number_; }

 private:
  void run_command(const Args& args, const std::string& line);
  void report_error(const std::string& reason);

  const CommandTable& commands_;
  std::ostream& out_;
  std::ostream& err_;
  Stop stop_by_;
  Source source_;
  bool interactive_ = false;
  std::string banner_;
  std::function<std::string()> where_;
  Around around_;
  Hook hook_;
  Reporter reporter_;
  int line_number_ = 0;
  // Also set by threads the script waits for (a prompt they answer, a box of theirs).
  std::atomic<int> exit_code_{0};
  std::atomic<bool> stopped_{false};
};

}  // namespace hostscript
