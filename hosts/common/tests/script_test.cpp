#include "hostscript/script.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(hostscript::tokenize(c.line), c.tokens);
  }
  // An opening quote with no closing one must throw rather than take the rest of the line.
  EXPECT_THROW(hostscript::tokenize("text sle_1 \"open"), hostscript::ScriptError);
}

TEST(Quote, EscapesWhatTheGrammarEscapes) {
  // The newline in the input comes out as the two characters \n.
  EXPECT_EQ(hostscript::quote("a\"b\\c\nd"), R"("a\"b\\c\nd")");
}

// "12a" and a lone "-" are no numbers, so they are quoted.
TEST(Field, NumbersBareEverythingElseQuoted) {
  struct Case {
    const char* name;
    const char* value;
    const char* line;
  } cases[] = {
      {"width", "120", " width=120"},
      {"left", "-8", " left=-8"},
      {"tag", "12a", R"( tag="12a")"},
      {"tag", "-", R"( tag="-")"},
      {"tag", "", R"( tag="")"},
      {"text", "500", R"( text="500")"},  // typed text keeps its quotes even when it is a number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    EXPECT_EQ(hostscript::field(c.name, c.value), c.line);
  }
}

}  // namespace
