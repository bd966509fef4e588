/*
 * Tests ScriptRunner against a small table of commands, with scripts read from a string. It covers
 * comments and how the first error ends a script with its line and exit code. It covers modal
 * loops that call step from inside a command, the two kinds of stop, and interactive prompts. It
 * also covers hooks, around wrappers, reporters and exit codes set from outside the script.
 */
#include "hostscript/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "hostscript/script.h"

namespace {

using hostscript::Args;
using hostscript::Command;
using hostscript::CommandTable;
using hostscript::ScriptError;
using hostscript::ScriptRunner;

// A host with three commands: `say X` prints X, `fail TEXT` is a script error, `ask` finds no
// answer; `modal` reads the lines up to `end` as a modal loop does.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  // runner_ points at this local runner so that modal can call step on it; it is only valid while
  // run is running.
  int run(const std::string& script, ScriptRunner::Stop stop = ScriptRunner::Stop::Unwind) {
    ScriptRunner runner(table_, out_, err_, stop);
    runner_ = &runner;
    std::istringstream in(script);
    runner.read_from(in);
    // configure_ runs after the source is set and before run, so it can add hooks, a reporter,
    // interactive mode or exit codes.
    if (configure_) configure_(runner);
    return runner.run();
  }

  std::ostringstream out_, err_;
  std::function<void(ScriptRunner&)> configure_;
  ScriptRunner* runner_ = nullptr;
  bool modal_open_ = false;
  CommandTable table_{{
      {"say", "X", "print X", 1, 1, [this](const Args& a) { out_ << a[1] << "\n"; }},
      {"fail", "TEXT", "a script error", 1, 1, [](const Args& a) { throw ScriptError(a[1]); }},
      {"ask", "", "a question nobody answers", 0, 0,
       [](const Args&) { throw hostscript::Unanswered{}; }},
      {"modal", "", "run lines until end", 0, 0,
       [this](const Args&) {
         // Steps until end clears modal_open_ or the input stops, then says which happened.
         modal_open_ = true;
         while (modal_open_ && runner_->step()) {
         }
         out_ << (modal_open_ ? "modal left open\n" : "modal closed\n");
       }},
      {"end", "", "close the modal loop", 0, 0, [this](const Args&) { modal_open_ = false; }},
  }};
};

TEST_F(ScriptRunnerTest, ACommentIsAnyLineWhoseFirstNonBlankIsAHash) {
  // The commented quote is never tokenized, so it raises no unterminated-quote error, and "  \r"
  // counts as blank.
  EXPECT_EQ(run("# a comment with an \"unbalanced quote\n"
                "   \t# indented \"\n"
                "#say no\n"
                "\n"
                "  \r\n"
                "say yes\n"),
            0);
  EXPECT_EQ(out_.str(), "yes\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(ScriptRunnerTest, EndsOnTheFirstErrorWithTheLineAndTheExitCode) {
  struct Case {
    const char* script;
    int code;
    const char* out;
    const char* err;
  } cases[] = {
      {"say a\n# two\nfail \"no such row\"\nsay b\n", 1, "a\n", "line 3: no such row\n"},
      {"say a\nwhat now\nsay b\n", 1, "a\n", "line 2: unknown command what\n"},
      {"say a b\n", 1, "", "line 1: say takes 1 argument(s)\n"},
      {"say \"open\n", 1, "", "line 1: unterminated quote\n"},
      {"\nask\nsay b\n", 2, "", "line 2: a question has no answer\n"},
      // Inside a modal loop the stop unwinds it: the rest of the command that opened it never
      // runs.
      {"modal\nsay in\nfail deep\nend\nsay after\n", 1, "in\n", "line 3: deep\n"},
      {"modal\nsay in\nend\nsay after\n", 0, "in\nmodal closed\nafter\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    out_.str("");
    err_.str("");
    EXPECT_EQ(run(c.script), c.code);
    EXPECT_EQ(out_.str(), c.out);
    EXPECT_EQ(err_.str(), c.err);
  }
}

TEST_F(ScriptRunnerTest, ReturningEndsModalLoopsAsTheEndOfInputDoes) {
  // With Return, the inner step returns false, so modal prints "left open"; the outer step then
  // sees the stop, and "say never" is not run.
  EXPECT_EQ(run("modal\nfail deep\nsay never\n", ScriptRunner::Stop::Return), 1);
  EXPECT_EQ(out_.str(), "modal left open\n");
  EXPECT_EQ(err_.str(), "line 2: deep\n");
}

TEST_F(ScriptRunnerTest, APersonAtATerminalIsPromptedAndGoesOnAfterAnError) {
  configure_ = [this](ScriptRunner& r) {
    r.set_interactive(true, "host: type help", [this] { return modal_open_ ? "modal" : ""; });
  };
  EXPECT_EQ(run("say a\nfail oops\nmodal\nend\n# done\n"), 1);
  // Trace: banner, a prompt before say, its output, and plain prompts for fail and modal. Inside
  // the modal, where gives "modal> " before end, then "modal closed". The last two prompts are for
  // the comment and the final read.
  EXPECT_EQ(out_.str(), "host: type help\n> a\n> > modal> modal closed\n> > ");
  EXPECT_EQ(err_.str(), "line 2: oops\n");
}

TEST_F(ScriptRunnerTest, AHookRunsTheCommandsItTakesAndHandsOnTheRest) {
  std::vector<std::string> around;
  configure_ = [&](ScriptRunner& r) {
    r.set_hook([&](const Args& a, const std::string& line) {
      // The hook gets the raw line, so the double blank and the quotes survive in its output.
      if (a[0] != "say") return false;
      out_ << "hooked " << line << "\n";
      return true;
    });
    r.set_around([&](const Args& a, const std::string&, const std::function<void()>& run) {
      around.push_back(a[0]);
      run();
    });
  };
  EXPECT_EQ(run("say  \"a b\"\nmodal\nend\n"), 0);
  EXPECT_EQ(out_.str(), "hooked say  \"a b\"\nmodal closed\n");
  // The around wrapper sees every command, end included, although end runs from inside modal.
  EXPECT_EQ(around, (std::vector<std::string>{"say", "modal", "end"}));
}

TEST_F(ScriptRunnerTest, AReporterHearsEveryLineAndTheScriptGoesOn) {
  std::vector<std::string> reports;
  configure_ = [&](ScriptRunner& r) {
    r.report_to([&](const std::string& failure) { reports.push_back(failure); });
  };
  // A reporter takes the place of report_error, so a failed line leaves the exit code at 0.
  EXPECT_EQ(run("say a\n# note\nfail bad\nsay b\n"), 0);
  EXPECT_EQ(out_.str(), "a\nb\n");
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(reports, (std::vector<std::string>{"", "", "bad", ""}));
}

TEST_F(ScriptRunnerTest, ExitCodesFromElsewhere) {
  // A question of another thread notes 2 and the script goes on; a later script error wins.
  configure_ = [](ScriptRunner& r) { r.note(2); };
  EXPECT_EQ(run("say a\n"), 2);
  EXPECT_EQ(run("fail x\n"), 1);
  // A stop ends the script before its next line; its code does not replace one already set.
  configure_ = [](ScriptRunner& r) {
    r.note(2);
    r.stop(1);
  };
  // stop before the first line means no line is read, and note keeps 2; out_ still holds "a" from
  // the first run.
  EXPECT_EQ(run("say never\n", ScriptRunner::Stop::Return), 2);
  EXPECT_EQ(out_.str(), "a\n");
}

}  // namespace
