#include "unicode/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string encoded(const std::vector<char32_t>& code_points) {
  std::string out;
  for (char32_t cp : code_points) unicode::append_utf8(out, cp);
  return out;
}

std::vector<char32_t> decoded(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t at = 0; at < text.size();) out.push_back(unicode::next_code_point(text, at));
  return out;
}

TEST(Utf8, EncodesScalarValuesAndReplacesTheRest) {
  struct Case {
    char32_t cp;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {U'中', "中"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      // Surrogates, paired or not, and values past Unicode are no characters of their own.
      {0xD800, "\xEF\xBF\xBD"},
      {0xDBFF, "\xEF\xBF\xBD"},
      {0xDC00, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.cp));
    EXPECT_EQ(encoded({c.cp}), c.bytes);
  }
}

TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadByte) {
  constexpr char32_t R = unicode::kReplacement;
  struct Case {
    std::string bytes;
    std::vector<char32_t> code_points;
  } cases[] = {
      {"a中😀", {U'a', U'中', 0x1F600}},
      {"\x80x", {R, U'x'}},                              // a stray continuation byte
      {"\xE4\xB8", {R, R}},                              // cut short at the end
      {"\xE4\x41\xAD", {R, U'A', R}},                    // cut short by the next character
      {"\xC0\x80", {R, R}},                              // an overlong NUL
      {"\xED\xA0\x80", {R, R, R}},                       // an unpaired high surrogate
      {"\xED\xB0\x80", {R, R, R}},                       // an unpaired low surrogate
      {"\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}},  // a pair, as UTF-16 would write it
      {"\xF4\x90\x80\x80", {R, R, R, R}},                // past U+10FFFF
      {"\xFF", {R}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(decoded(c.bytes), c.code_points);
  }
}

}  // namespace
