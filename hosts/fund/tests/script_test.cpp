#include <gtest/gtest.h>

#include "script.h"

namespace {

TEST(Tokenize, BlanksQuotesAndEscapes) {
  struct Case {
    const char* line;
    std::vector<std::string> tokens;
  } cases[] = {
      {"click cb_1", {"click", "cb_1"}},
      {"  text  sle_2   \" 500 \" ", {"text", "sle_2", " 500 "}},
      {R"(text sle_1 "a \"b\" c\\d")", {"text", "sle_1", "a \"b\" c\\d"}},
      {R"(text sle_1 "")", {"text", "sle_1", ""}},
      {R"(text sle_1 "a\nb")", {"text", "sle_1", "a\\nb"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(fundhost::tokenize(c.line), c.tokens);
  }
  // A quote still open at the end of the line throws instead of yielding a token.
  EXPECT_THROW(fundhost::tokenize("text sle_1 \"open"), fundhost::ScriptError);
}

TEST(Quote, EscapesWhatTheGrammarEscapes) {
  EXPECT_EQ(fundhost::quote("a\"b\\c\nd"), R"("a\"b\\c\nd")");
}

}  // namespace
