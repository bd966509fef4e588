/*
 * Tests the text printed when a host is asked for help, a version or a manual page. The text is
 * built from a ProgramHelp that refers to the host's CommandLine and CommandTable and lists
 * environment variables with their values.
 */
#include "hostscript/program_help.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Program {
  hostscript::CommandLine line;
  // The help row has no function and a help text starting with a dot, which the manual page must
  // escape.
  hostscript::CommandTable table{{{"open", "W", "open window W", 1, 1, [](const auto&) {}},
                                  {"help", "", ".what the script can say", 0, 0, nullptr}}};
  hostscript::ProgramHelp help;
  Program() {
    line.option("--db", "PATH", "the database file", [](const std::string&) {});
    // line and table are passed by address, so help refers to this object's members and is only
    // used while the Program lives.
    help = {"demo-host", "a host for a test",      "[OPTIONS] [SCRIPT]", "It runs scripts.", &line,
            &table,      {{"DEMO_LIB", "C:\\lib"}}};
  }
};

std::string answered(hostscript::CommandLine::Asked asked) {
  Program p;
  std::ostringstream out;
  // Each kind of answer returns 0.
  EXPECT_EQ(hostscript::answer(asked, p.help, out), 0);
  return out.str();
}

TEST(ProgramHelp, HelpListsOptionsCommandsAndEnvironmentFromTheirRows) {
  std::string help = answered(hostscript::CommandLine::Asked::Help);
  // The summary follows the usage line with a period added; an environment section follows the
  // options and commands.
  for (const char* part : {"usage: demo-host [OPTIONS] [SCRIPT]\na host for a test.\n",
                           "\n  --db PATH ", "the database file\n", "  --help ", "\n  open W ",
                           "open window W\n", "\nenvironment:\n  DEMO_LIB "}) {
    EXPECT_NE(help.find(part), std::string::npos) << part << "\nin:\n" << help;
  }
}

TEST(ProgramHelp, VersionNamesTheProgramAndTheProjectVersion) {
  // The version line is the program name, a fixed project name in parentheses, and version().
  EXPECT_EQ(answered(hostscript::CommandLine::Asked::Version),
            std::string("demo-host (optdesk) ") + hostscript::version() + "\n");
}

TEST(ProgramHelp, ManualPageEscapesWhatTroffWouldRead) {
  std::string page = answered(hostscript::CommandLine::Asked::Manual);
  // In troff, hyphens become \-, the title is upper-cased, a leading dot is guarded by \&, and a
  // backslash becomes \e, so C:\lib turns into C:\elib.
  for (const char* part : {".TH DEMO\\-HOST 1 ", ".SH NAME\ndemo\\-host \\- a host for a test\n",
                           ".SH OPTIONS\n.TP\n.B \\-\\-db PATH\nthe database file\n",
                           // a help line starting with a dot would be a request
                           ".TP\n.B help\n\\&.what the script can say\n", "C:\\elib"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part << "\nin:\n" << page;
  }
}

}  // namespace
