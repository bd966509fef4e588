#include "hostscript/command_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "hostscript/script.h"

namespace {

using hostscript::Args;
using hostscript::Command;
using hostscript::CommandTable;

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
  struct Case {
    Args args;
    const char* error;  // null: runs
  } cases[] = {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " with " + std::to_string(c.args.size() - 1));
    ran.clear();
    if (c.error) {
      try {
        table.run(c.args);
        ADD_FAILURE() << "ran";
      } catch (const hostscript::ScriptError& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      EXPECT_TRUE(ran.empty());
    } else {
      EXPECT_TRUE(table.run(c.args));
      EXPECT_EQ(ran, c.args);
    }
  }
  EXPECT_FALSE(table.run({"nosuch"}));
  EXPECT_FALSE(table.run({}));
}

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
  EXPECT_EQ(out.str(),
            "  sql STATEMENT              run it\n"
            "  close                      close it\n"
            "  account ID NUMBER LEVEL GROUP [DETAIL]  add one\n");
}

}  // namespace
