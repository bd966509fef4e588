/*
 * Tests CommandTable. Each row gives a name, usage, help, minimum and maximum argument counts, the
 * function to run and an optional message. run throws ScriptError when the count of arguments
 * after the name is out of range, before the function is called. Rows whose names share a first
 * word form verbs under it. A duplicate name is a logic_error at construction. print_help lines
 * the help texts up in a column.
 */
#include "hostscript/command_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "hostscript/script.h"

namespace {

using hostscript::Args;
using hostscript::Command;
using hostscript::CommandTable;

struct Case {
  Args args;
  const char* error;  // null: runs
};

// Runs each case's line through the table: the error it must raise, else the row that records
// what it ran.
template <std::size_t N>
void check(const CommandTable& table, Args& ran, const Case (&cases)[N]) {
  // Each case either must throw exactly its message or must run the row's function with the same
  // args.
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    // Cleared before each case so that a refused case which still ran would leave ran nonempty.
    ran.clear();
    if (c.error) {
      try {
        table.run(c.args);
        ADD_FAILURE() << "ran";
      } catch (const hostscript::ScriptError& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      // Empty here proves the count was checked before the function was called.
      EXPECT_TRUE(ran.empty());
    } else {
      EXPECT_TRUE(table.run(c.args));
      // The recorded args include the command name, so they equal the whole line.
      EXPECT_EQ(ran, c.args);
    }
  }
}

TEST(CommandTable, ChecksTheNumberOfArgumentsBeforeRunning) {
  Args ran;
  auto record = [&](const Args& a) { ran = a; };
  CommandTable table({
      {"close", "", "close it", 0, 0, record},
      {"cell", "C ROW", "edit a cell", 2, 2, record},
      {"account", "ID [DETAIL]", "add one", 1, 2, record},
      {"answer", "A...", "queue answers", 1, Command::kAny, record},
      {"sql", "STATEMENT", "run it", 1, Command::kAny, record, "sql takes a statement"},
  });
  // Counts exclude the name: "cell dw 1" has two. min equal to max gives "takes N", kAny gives "N
  // or more", and otherwise "min to max". A row's last string replaces the message.
  const Case cases[] = {
      {{"close"}, nullptr},
      {{"close", "x"}, "close takes 0 argument(s)"},
      {{"cell", "dw"}, "cell takes 2 argument(s)"},
      {{"cell", "dw", "1", "2"}, "cell takes 2 argument(s)"},
      {{"cell", "dw", "1"}, nullptr},
      {{"account", "1", "2", "3"}, "account takes 1 to 2 argument(s)"},
      {{"answer"}, "answer takes 1 or more argument(s)"},
      {{"answer", "yes", "no", "ok"}, nullptr},
      {{"sql"}, "sql takes a statement"},
  };
  check(table, ran, cases);
  // An unknown name, or no words at all, returns false rather than throwing, leaving the report to
  // the caller.
  EXPECT_FALSE(table.run({"nosuch"}));
  EXPECT_FALSE(table.run({}));
}

TEST(CommandTable, EachVerbDeclaresItsOwnArguments) {
  Args ran;
  auto record = [&](const Args& a) { ran = a; };
  CommandTable table({
      {"reg set", "HIVE PATH", "write", 2, 2, record},
      {"reg delete", "HIVE [NAME]", "delete", 1, 2, record},
      {"load", "", "load it", 0, 0, record},
  });
  // The second word picks the verb's row and the words after it are counted: "reg set HKLM x" has
  // two. An unknown or missing verb raises its own message.
  const Case cases[] = {
      {{"reg", "set", "HKLM", "x"}, nullptr},
      {{"reg", "set", "HKLM"}, "reg set takes 2 argument(s)"},
      {{"reg", "delete", "HKLM"}, nullptr},
      {{"reg", "delete"}, "reg delete takes 1 to 2 argument(s)"},
      {{"reg", "print", "HKLM"}, "unknown reg command: print"},
      {{"reg"}, "usage: reg set|delete ..."},
      // A plain row takes no verb: its first argument is an argument.
      {{"load", "set"}, "load takes 0 argument(s)"},
  };
  check(table, ran, cases);
  EXPECT_TRUE(table.has("reg"));
  EXPECT_TRUE(table.has("load"));
  // has matches whole first words only, so the prefix "re" is no command.
  EXPECT_FALSE(table.has("re"));
}

// The repeat is found even with another row between the two.
TEST(CommandTable, RefusesTwoRowsOfOneName) {
  auto none = [](const Args&) {};
  EXPECT_THROW(
      CommandTable(
          {{"a", "", "", 0, 0, none}, {"b", "", "", 0, 0, none}, {"a", "", "", 0, 0, none}}),
      std::logic_error);
}

TEST(CommandTable, HelpListsEveryRowInOrderWithItsArguments) {
  auto none = [](const Args&) {};
  CommandTable table({
      {"sql", "STATEMENT", "run it", 1, Command::kAny, none},
      {"close", "", "close it", 0, 0, none},
      {"account", "ID NUMBER LEVEL GROUP [DETAIL]", "add one", 4, 5, none},
  });
  std::ostringstream out;
  table.print_help(out);
  // Name and usage are padded to 27 characters, so "sql STATEMENT" (13) gets 14 spaces. The
  // account row's 38 characters overflow and get two spaces.
  EXPECT_EQ(out.str(),
            "  sql STATEMENT              run it\n"
            "  close                      close it\n"
            "  account ID NUMBER LEVEL GROUP [DETAIL]  add one\n");
}

}  // namespace
