/*
 * Tests pb::mid, whose start is a 1-based character position rather than a byte offset. A start
 * past the last character gives "", and 0 acts like 1.
 */
#include "pb/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(Mid, CountsCharactersNotBytes) {
  struct Case {
    const char* text;
    size_t start;
    const char* expected;
  };
  const Case cases[] = {
      {"1001 现金", 6, "现金"},
      {"科目 1001 现金", 4, "1001 现金"},  // multi-byte characters before the start
      {"现金", 1, "现金"},
      {"现金", 2, "金"},
      {"现金", 3, ""},
      {"", 1, ""},
      {"abc", 0, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
    EXPECT_EQ(pb::mid(c.text, c.start), c.expected);
  }
}

}  // namespace
