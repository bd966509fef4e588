// Numbers in commands that no type holds end the script with a script error, as any bad argument
// does, instead of an exception the host does not catch.
#include <gtest/gtest.h>

#include "hostscript/transcript.h"

namespace {

TEST(LedgerNumberArguments, TooLargeOrMalformedAreScriptErrors) {
  const hostscript::TranscriptHost host{HOST_PROGRAM, "", ".ledger"};
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"account 9999999999 1001 1 1", "line 1: out of range: 9999999999\n"},
      {"account 1 1001 1 1 -2147483649", "line 1: out of range: -2147483649\n"},
      {"profile GL Key 1 99999999999", "line 1: out of range: 99999999999\n"},
      {"spec gl key 2147483648", "line 1: out of range: 2147483648\n"},
      {"spec gl key 1e3", "line 1: not a number: 1e3\n"},
      {"initbalance refuse 99999999999", "line 1: out of range: 99999999999\n"},
      {"rights 100000000", "line 1: not a hexadecimal number: 100000000\n"},
      {"rights -1", "line 1: not a hexadecimal number: -1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto result = hostscript::run_script(host, std::string(c.line) + "\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, c.error);
  }
}

}  // namespace
