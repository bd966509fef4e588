/*
 * Exercises pb's exact decimal type, its numeric masks, date parsing and the character-counting
 * string helpers with table-driven gtest cases. Each table row pairs an input with the exact text
 * expected. SCOPED_TRACE labels a failing row with its input.
 */
#include "pb/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pb/strings.h"

namespace {

// to_string shows at least two decimals and keeps any more it was given. format(2) rounds half
// away from zero: 0.00525 gives 0.01 and -0.005 gives -0.01, while -0.001 rounds to 0.00 without a
// sign.
TEST(Decimal, ParsesAndFormatsExactly) {
  struct Case {
    const char* text;
    const char* shown;
    const char* two_places;
  } cases[] = {
      {"12.3", "12.30", "12.30"},
      {"0.00525", "0.00525", "0.01"},
      {"-0.005", "-0.005", "-0.01"},
      {"100", "100.00", "100.00"},
      {"-0.001", "-0.001", "0.00"},
      {".5", "0.50", "0.50"},
      {"1234567.89", "1234567.89", "1234567.89"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto d = pb::Decimal::parse(c.text);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->to_string(), c.shown);
    EXPECT_EQ(d->format(2), c.two_places);
  }
  // Refused are empty or sign-only text, a second point, letters, exponent notation, a seventh
  // decimal place and leading blanks.
  for (const char* bad : {"", "-", "1.2.3", "abc", "1e5", "0.0000001", " 1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(pb::Decimal::parse(bad));
  }
  // The binary sum 0.30000000000000004 comes back as 0.30, so the binary error is rounded away.
  EXPECT_EQ(pb::Decimal::from_double(0.1 + 0.2).to_string(), "0.30");
}

// The whole part once overflowed 64 bits near 9.2e12; now every text of up to 30 digits before
// the point is exact and anything longer is refused, never wrapped.
TEST(Decimal, HoldsThirtyWholeDigitsAndRefusesMore) {
  const std::string thirty(30, '9');
  struct Case {
    std::string text;
    std::string shown;  // empty: refused
  } cases[] = {
      {"9223372036854.775807", "9223372036854.775807"},
      {"9223372036855", "9223372036855.00"},
      {"99999999999999.99", "99999999999999.99"},
      {"-9999999999999999.99", "-9999999999999999.99"},
      {thirty + ".999999", thirty + ".999999"},
      {"-" + thirty, "-" + thirty + ".00"},
      {"1" + thirty, ""},
      {std::string(50, '0') + "1.5", "1.50"},
      {std::string(400, '9'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    auto d = pb::Decimal::parse(c.text);
    ASSERT_EQ(d.has_value(), !c.shown.empty());
    if (d) {
      EXPECT_EQ(d->to_string(), c.shown);
    }
  }
  // whole() yields the integer part only while it fits int64: 2^63-1 does, and one more gives
  // nothing.
  EXPECT_EQ(pb::Decimal::parse("9223372036854775807")->whole(), INT64_MAX);
  EXPECT_FALSE(pb::Decimal::parse("9223372036854775808")->whole());
  // whole_digits counts integer digits without the sign, and a lone zero counts as one.
  EXPECT_EQ(pb::Decimal::parse("-0.5")->whole_digits(), 1);
  EXPECT_EQ(pb::Decimal::parse("-1234567890123456.5")->whole_digits(), 16);
  // NaN and 1e31, whose 32 whole digits exceed the limit, both give the default Decimal.
  EXPECT_EQ(pb::Decimal::from_double(std::nan("")), pb::Decimal{});
  EXPECT_EQ(pb::Decimal::from_double(1e31), pb::Decimal{});
  EXPECT_EQ(pb::Decimal::from_double(-123456789012.25).to_string(), "-123456789012.25");
}

// Decimal columns of an embedded database may hold a binary fraction's exponent form from before
// literals were kept as text: still read, rounded to six places; no other text is a decimal.
TEST(Decimal, ReadsStoredBinaryFractions) {
  // Exponent forms are scaled and rounded to six places. 1.2345675e-01 reads 0.123457, and
  // -5.0e-07 rounds away from zero to -0.000001. 1.0e+30 has 31 whole digits and is refused, as
  // are the malformed exponents after it.
  const struct {
    const char* stored;
    const char* read;  // "" for none
  } cases[] = {
      {"500.30", "500.30"},
      {"5.0e-05", "0.00005"},
      {"-1.5E+3", "-1500.00"},
      {"1.0e+15", "1000000000000000.00"},
      {"1.23456789012346e+29", "123456789012346000000000000000.00"},
      {"1.2345675e-01", "0.123457"},
      {"-5.0e-07", "-0.000001"},
      {"1.0e+30", ""},
      {"e5", ""},
      {"1.5e", ""},
      {"1.5e+3x", ""},
      {"1.5e+-3", ""},
      {"abc", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    auto d = pb::Decimal::parse_stored(c.stored);
    EXPECT_EQ(d ? d->to_string() : "", c.read);
  }
}

// divided_by rounds to six places half away from zero: 0.0015/1000 gives 0.000002, 0.0014/1000
// gives 0.000001, and 2/-3 gives -0.666667.
TEST(Decimal, ScalesByWholeNumbersWithoutBinaryRounding) {
  struct Case {
    const char* value;
    std::int64_t divisor;
    const char* quotient;
  } cases[] = {
      {"5.25", 1000, "0.00525"},    {"10.5", 1000, "0.0105"},       {"999.99", 1000, "0.99999"},
      {"0.0015", 1000, "0.000002"}, {"-0.0015", 1000, "-0.000002"}, {"0.0014", 1000, "0.000001"},
      {"1", 3, "0.333333"},         {"2", -3, "-0.666667"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(pb::Decimal::parse(c.value)->divided_by(c.divisor).to_string(), c.quotient);
  }
  // Scaling a double-derived value by 1000 and dividing back must give the same Decimal. The line
  // after the loop shows that 0.00525 scaled up formats as 5.25.
  for (double stored : {0.00525, 0.0105, 0.006, 0.99999}) {
    SCOPED_TRACE(stored);
    pb::Decimal shown = pb::Decimal::from_double(stored) * 1000;
    EXPECT_EQ(shown.divided_by(1000), pb::Decimal::from_double(stored)) << "round trip";
  }
  EXPECT_EQ((pb::Decimal::from_double(0.00525) * 1000).format(2), "5.25");
}

// # is an optional digit and 0 a required one. So zero before the point prints nothing under
// ###.00 (.00, -.50) but prints 0 under ##0.00. A pointless all-# mask still shows 0, commas group
// thousands, and 5.255 rounds up to 5.26.
TEST(Decimal, FormatsAsANumericMaskShowsIt) {
  struct Case {
    const char* value;
    const char* mask;
    const char* shown;
  } cases[] = {
      {"5.25", "###.00", "5.25"},   {"0", "###.00", ".00"},
      {"0.5", "###.00", ".50"},     {"-0.5", "###.00", "-.50"},
      {"6", "###.00", "6.00"},      {"5.255", "###.00", "5.26"},
      {"0", "#######", "0"},        {"152", "########", "152"},
      {"0.25", "##0.00", "0.25"},   {"1234567.5", "###,###,##0.00", "1,234,567.50"},
      {"-1234", "#,##0", "-1,234"}, {"123", "#,##0", "123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.mask);
    EXPECT_EQ(pb::format_number(*pb::Decimal::parse(c.value), c.mask), c.shown);
  }
}

// Dates are checked against the calendar: 29 February only in leap years, and hours below 24.
// Dashes or slashes are accepted but not mixed, and fractional seconds are dropped by to_string.
TEST(DateTime, ParsesOnlyRealDates) {
  EXPECT_EQ(pb::DateTime::parse("2024-02-29")->to_string(), "2024-02-29 00:00:00");
  EXPECT_EQ(pb::DateTime::parse("2024/03/01 08:05:09.123")->to_string(), "2024-03-01 08:05:09");
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-01-01 24:00:00", "2024-01",
                          "2024-01/02", "yyyy-mm-dd", "2024-01-01x"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(pb::DateTime::parse(bad));
  }
}

// len counts characters, not UTF-8 bytes.
TEST(Strings, TrimAndCharacterLength) {
  EXPECT_EQ(pb::trim("  a b  "), "a b");
  EXPECT_EQ(pb::trim("   "), "");
  EXPECT_EQ(pb::len("互助社"), 3u);
  EXPECT_EQ(pb::right("0000" + std::to_string(12), 5), "00012");
}

// mid's start is 1-based, so position 5 of "101 青山省" is the first character after the space. A
// start past the end or a count of 0 gives an empty string, while a count past the end gives
// everything.
TEST(Strings, LeftRightAndMidCountCharacters) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {pb::left("青山省", 2), "青山"},
      {pb::left("101", 5), "101"},
      {pb::right("101 青山省", 3), "青山省"},
      {pb::right("1010200", 2), "00"},
      {pb::right("12", 0), ""},
      {pb::mid("101 青山省", 5), "青山省"},
      {pb::mid("青山省", 5), ""},
      {pb::mid("青山省", 3), "省"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
