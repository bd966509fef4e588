/*
 * Runs a script line by line against a CommandTable. A source yields each line and comment lines
 * are skipped. The rest are tokenized and passed through an optional around wrapper and an
 * optional hook, and finally to the table. A script error goes to the reporter if one is set, and
 * the script goes on; otherwise it is printed with its line number and sets exit code 1. step may
 * be reentered from inside a command, as a modal loop does, and stopped_ then ends every level.
 * The exit code keeps the first nonzero value noted unless an error overwrites it.
 */
#include "hostscript/script_runner.h"

#include "hostscript/script.h"

namespace hostscript {

bool is_comment(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t\r");
  // A blank line (npos) counts as a comment as well.
  return first == std::string::npos || line[first] == '#';
}

ScriptRunner::ScriptRunner(const CommandTable& commands, std::ostream& out, std::ostream& err,
                           Stop stop)
    : commands_(commands), out_(out), err_(err), stop_by_(stop) {}

void ScriptRunner::read_from(std::istream& in) {
  // The lambda keeps a reference to in, so the stream must outlive every later step.
  source_ = [&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); };
}

void ScriptRunner::read_with(Source source) { source_ = std::move(source); }

void ScriptRunner::set_interactive(bool interactive, std::string banner,
                                   std::function<std::string()> where) {
  interactive_ = interactive;
  banner_ = std::move(banner);
  where_ = std::move(where);
}

void ScriptRunner::run_command(const Args& args, const std::string& line) {
  auto run = [&] {
    // A hook that returns true has handled the line, and the table is never consulted for it.
    if (hook_ && hook_(args, line)) return;
    if (!commands_.run(args)) throw ScriptError("unknown command " + args[0]);
  };
  if (around_) {
    around_(args, line, run);
  } else {
    run();
  }
}

void ScriptRunner::execute(const std::string& line) {
  if (!is_comment(line)) run_command(tokenize(line), line);
}

bool ScriptRunner::step() {
  std::string line;
  while (!stopped_) {
    // The prompt is printed before every read, comment lines and the final failed read included.
    if (interactive_) out_ << (where_ ? where_() : std::string()) << "> " << std::flush;
    // End of input, or no source at all, ends the script with the exit code as it stands.
    if (!source_ || !source_(line)) return false;
    ++line_number_;
    if (is_comment(line)) {
      // The reporter hears an empty string for each comment or successful line, so it gets exactly
      // one report per line read.
      if (reporter_) reporter_("");
      continue;
    }
    try {
      run_command(tokenize(line), line);
      if (reporter_) reporter_("");
    } catch (const ScriptError& e) {
      if (reporter_) {
        reporter_(e.what());
      } else {
        report_error(e.what());
      }
    } catch (const Unanswered&) {
      err_ << "line " << line_number_ << ": a question has no answer\n";
      stop(2);
    }
    // With Unwind, the throw passes through any command that called step, so the rest of a modal
    // loop's command never runs; run catches it. With Return, nested steps just see false.
    if (stopped_ && stop_by_ == Stop::Unwind) throw Stopped{};
    return !stopped_;
  }
  return false;
}

int ScriptRunner::run() {
  if (interactive_ && !banner_.empty()) out_ << banner_ << "\n";
  try {
    while (step()) {
    }
  } catch (const Stopped&) {
  }
  out_.flush();
  return exit_code_;
}

void ScriptRunner::report_error(const std::string& reason) {
  err_ << "line " << line_number_ << ": " << reason << "\n";
  exit_code_ = 1;
  // At a terminal the error is printed, but the session goes on to the next line.
  if (!interactive_) stopped_ = true;
}

void ScriptRunner::fail(const std::string& reason) {
  report_error(reason);
  // Unlike report_error, fail stops even an interactive session.
  stopped_ = true;
}

void ScriptRunner::stop(int code) {
  note(code);
  stopped_ = true;
}

void ScriptRunner::note(int code) {
  int none = 0;
  // The exchange only writes when the code is still 0: note(2) then stop(1) leaves 2. report_error
  // assigns 1 directly and so overrides it.
  exit_code_.compare_exchange_strong(none, code);
}

}  // namespace hostscript
