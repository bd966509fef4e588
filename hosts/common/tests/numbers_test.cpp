/*
 * Tests the parsing of integer arguments. parse_integer reads signed decimal within the given
 * bounds. parse_unsigned reads base 10, base 16, or base 0 with C-style prefixes, up to a limit.
 * integer_argument turns a refusal into a ScriptError that says whether the text was no number or
 * out of range. Each refuses a value beyond its type rather than wrapping.
 */
#include "hostscript/numbers.h"

#include <gtest/gtest.h>

#include <climits>

#include "hostscript/script.h"

namespace {

using hostscript::parse_integer;
using hostscript::parse_unsigned;

TEST(ParseInteger, RefusesWhatDoesNotFitInsteadOfOverflowing) {
  struct Case {
    const char* text;
    std::int64_t min, max;
    // nullopt means the text is refused.
    std::optional<std::int64_t> value;
  } cases[] = {
      {"0", INT_MIN, INT_MAX, 0},
      {"-17", INT_MIN, INT_MAX, -17},
      {"2147483647", INT_MIN, INT_MAX, INT_MAX},
      {"2147483648", INT_MIN, INT_MAX, std::nullopt},
      {"-2147483648", INT_MIN, INT_MAX, INT_MIN},
      {"-2147483649", INT_MIN, INT_MAX, std::nullopt},
      {"9999999999", INT_MIN, INT_MAX, std::nullopt},
      {"9223372036854775807", INT64_MIN, INT64_MAX, INT64_MAX},
      {"9223372036854775808", INT64_MIN, INT64_MAX, std::nullopt},
      {"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN},
      {"-9223372036854775809", INT64_MIN, INT64_MAX, std::nullopt},
      {"99999999999999999999999999", INT64_MIN, INT64_MAX, std::nullopt},
      {"1", 1, 3, 1},
      {"3", 1, 3, 3},
      {"0", 1, 3, std::nullopt},
      {"4", 1, 3, std::nullopt},
      {"007", INT_MIN, INT_MAX, 7},  // decimal, whatever the zeros
      {"", INT_MIN, INT_MAX, std::nullopt},
      {"-", INT_MIN, INT_MAX, std::nullopt},
      {"+5", INT_MIN, INT_MAX, std::nullopt},
      {" 5", INT_MIN, INT_MAX, std::nullopt},
      {"5 ", INT_MIN, INT_MAX, std::nullopt},
      {"12a", INT_MIN, INT_MAX, std::nullopt},
      {"0x10", INT_MIN, INT_MAX, std::nullopt},
      {"1.5", INT_MIN, INT_MAX, std::nullopt},
  };
  // Cases include the bounds and the values one past them, a 26-digit number beyond 64 bits, and
  // texts with a plus sign, blanks, hex or a fraction, all of which must be refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(parse_integer(c.text, c.min, c.max), c.value);
  }
}

// Base 0 takes 0x as hex and a leading 0 as octal, so "010" is 8 and "09" is refused. Base 16
// accepts an optional 0x, and base 10 refuses "0x10".
TEST(ParseUnsigned, ReadsTheBaseAndStopsAtTheLimit) {
  struct Case {
    const char* text;
    std::uint64_t max;
    int base;
    std::optional<std::uint64_t> value;
  } cases[] = {
      {"4294967295", 0xFFFFFFFFu, 10, 0xFFFFFFFFu},
      {"4294967296", 0xFFFFFFFFu, 10, std::nullopt},
      {"18446744073709551615", UINT64_MAX, 10, UINT64_MAX},
      {"18446744073709551616", UINT64_MAX, 10, std::nullopt},
      {"-1", UINT64_MAX, 10, std::nullopt},
      {"+1", UINT64_MAX, 10, std::nullopt},
      {"0x0407", 0xFFFF, 0, 0x0407},
      {"0X10000", 0xFFFF, 0, std::nullopt},
      {"010", 0xFF, 0, 8},  // octal, as C reads a constant
      {"09", 0xFF, 0, std::nullopt},
      {"0", 1, 0, 0},
      {"0x", UINT64_MAX, 0, std::nullopt},
      {"0xFFFFFFFFFFFFFFFF", UINT64_MAX, 0, UINT64_MAX},
      {"0x10000000000000000", UINT64_MAX, 0, std::nullopt},
      {"FFEFFFFF", 0xFFFFFFFFu, 16, 0xFFEFFFFFu},
      {"0x100000", 0xFFFFFFFFu, 16, 0x100000u},
      {"100000000", 0xFFFFFFFFu, 16, std::nullopt},
      {"0x10", UINT64_MAX, 10, std::nullopt},
      {"", UINT64_MAX, 0, std::nullopt},
      {"0x-5", UINT64_MAX, 16, std::nullopt},
  };
  // "0x" with no digits and "0x-5" must be refused, not read as 0 or as a negative.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" base " + std::to_string(c.base));
    EXPECT_EQ(parse_unsigned(c.text, c.max, c.base), c.value);
  }
}

TEST(IntegerArgument, SaysWhetherTheTextIsNoNumberOrTooLarge) {
  // A value in range comes back as it is.
  EXPECT_EQ(hostscript::integer_argument("-5", INT_MIN, INT_MAX), -5);
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"9999999999", "out of range: 9999999999"},
      {"-99999999999999999999", "out of range: -99999999999999999999"},
      {"x9", "not a number: x9"},
      {"", "not a number: "},
  };
  // The 20-digit negative exceeds 64 bits yet is reported as out of range, so the message tells
  // digits from non-numbers whatever their size.
  for (const auto& c : cases) {
    try {
      hostscript::integer_argument(c.text, INT_MIN, INT_MAX);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const hostscript::ScriptError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

}  // namespace
