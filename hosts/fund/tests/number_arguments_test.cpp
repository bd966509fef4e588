// Numbers in commands that no type holds end the script with a script error, as any bad argument
// does, instead of an exception the host does not catch.
#include <gtest/gtest.h>

#include "hostscript/transcript.h"

namespace {

TEST(FundNumberArguments, TooLargeOrMalformedAreScriptErrors) {
  const hostscript::TranscriptHost host{HOST_PROGRAM, "", ".fund", true};
  const std::string setup =
      "set gs_userqybm 101010101002\n"
      "open w_first_month\n"
      "writefile x.txt a\n";
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"key 99999999999", "line 4: out of range: 99999999999\n"},
      {"key 13 -99999999999", "line 4: out of range: -99999999999\n"},
      {"key 1x", "line 4: not a number: 1x\n"},
      {"choose yue 99999999999", "line 4: no item 99999999999 in yue\n"},
      {"cell dw_1 99999999999 qcjf 1", "line 4: no row 99999999999 in dw_1\n"},
      {"cell dw_1 0 qcjf 1", "line 4: no row 0 in dw_1\n"},
      {"cutfile x.txt 99999999999999999999999", "line 4: not a size: 99999999999999999999999\n"},
      {"cutfile x.txt -1", "line 4: not a size: -1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto result = hostscript::run_script(host, setup + c.line + "\n", {"--demo"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, c.error);
  }
}

}  // namespace
