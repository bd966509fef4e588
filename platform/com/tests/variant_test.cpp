/*
 * Checks Variant's conversions to text, number and boolean, rounding into a long, Val's prefix
 * parsing, FixLong's truncation, date parts and the distinct empty states. Failed conversions
 * throw ComError, and the tests fix the number each failure carries: 13 for text that is not a
 * number, 94 for Null read as text, and 6 for a value that cannot fit.
 */
#include "com/variant.h"

#include <gtest/gtest.h>

#include <limits>

#include "com/error.h"

namespace com {
namespace {

TEST(VariantTest, ConvertsLikeTheRuntime) {
  struct Case {
    const char* name;
    Variant value;
    const char* text;
    double number;
    bool flag;
  };
  // True is -1 as a number. Text with spaces around a number still converts, but ToString keeps
  // the spaces, and "0" converts to false.
  const Case cases[] = {
      {"empty", Variant(), "", 0, false},
      {"true", Variant(true), "True", -1, true},
      {"long", Variant(42), "42", 42, true},
      {"double", Variant(2.5), "2.5", 2.5, true},
      {"numeric text", Variant(" 7 "), " 7 ", 7, true},
      {"zero text", Variant("0"), "0", 0, false},
      {"date", Variant::FromDate(2024, 2, 29), "2024-02-29", 45351, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.ToString(), c.text);
    EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.number);
    EXPECT_EQ(c.value.ToBool(), c.flag);
  }
}

TEST(VariantTest, LongRoundsToEvenAndRejectsWhatIsNoNumber) {
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  EXPECT_EQ(Variant(2.5).ToLong(), 2);
  EXPECT_EQ(Variant(3.5).ToLong(), 4);
  EXPECT_EQ(Variant("-10").ToLong(), -10);
  EXPECT_EQ(Variant("True").ToBool(), true);
  try {
    Variant("abc").ToLong();
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), 13);
  }
  try {
    Variant::Null().ToString();
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), 94);
  }
  try {
    Variant(1e12).ToLong();
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), 6);
  }
}

TEST(VariantTest, ValReadsTheNumericPrefix) {
  // Val skips leading spaces and stops at the first character that cannot continue a number. No
  // number at all, Null and empty text each give 0.
  EXPECT_EQ(Val(Variant("12ab")), 12);
  EXPECT_EQ(Val(Variant("x")), 0);
  EXPECT_EQ(Val(Variant("  -3.5")), -3.5);
  EXPECT_EQ(Val(Variant::Null()), 0);
  EXPECT_EQ(Val(Variant("")), 0);
}

TEST(VariantTest, FixLongCutsTowardZeroAndRefusesWhatDoesNotFit) {
  struct Case {
    double number;
    std::int32_t whole;  // 0 with overflow set
    bool overflow;
  } cases[] = {
      {2.7, 2, false},
      {-2.7, -2, false},
      {2147483647.9, 2147483647, false},
      {-2147483648.9, -2147483648, false},
      {2147483648.0, 0, true},
      {-2147483649.0, 0, true},
      {99999999999.0, 0, true},
      {std::numeric_limits<double>::infinity(), 0, true},
      {std::numeric_limits<double>::quiet_NaN(), 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    if (!c.overflow) {
      EXPECT_EQ(FixLong(c.number), c.whole);
      continue;
    }
    try {
      FixLong(c.number);
      ADD_FAILURE() << "converted";
    } catch (const ComError& e) {
      EXPECT_EQ(e.number(), 6);
    }
  }
}

// A date serial that is no day (NaN, or beyond what a day count holds) is the runtime's overflow,
// through the one conversion FixLong, wherever its parts are asked for.
TEST(VariantTest, DatePartsOfNoDayOverflow) {
  for (double serial : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300,
                        std::numeric_limits<double>::infinity(), 99999999999.0}) {
    SCOPED_TRACE(serial);
    int y, m, d;
    try {
      DateParts(serial, &y, &m, &d);
      ADD_FAILURE() << "converted";
    } catch (const ComError& e) {
      EXPECT_EQ(e.number(), 6);
    }
    // Formatting a Date Variant built from the same serial fails the same way.
    EXPECT_THROW(Variant::Date(serial).ToString(), ComError);
  }
  for (double number : {1e300, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THROW(Variant(number).ToLong(), ComError);
}

TEST(VariantTest, MissingNullNothingAreDistinct) {
  EXPECT_TRUE(Variant::Missing().IsMissing());
  EXPECT_FALSE(Variant().IsMissing());
  EXPECT_TRUE(Variant::Nothing().IsNothing());
  EXPECT_TRUE(Variant::Nothing().IsObject());
  EXPECT_FALSE(Variant::Null() == Variant());
  EXPECT_TRUE(Variant("a") == Variant(std::string("a")));
  // Equality compares type as well as value: a long 1 and a double 1.0 differ, while text built
  // from a literal and from std::string is equal.
  EXPECT_FALSE(Variant(1) == Variant(1.0));
  int y, m, d;
  // The round trip through DateSerial and DateParts returns the same parts, packed here as
  // y*10000+m*100+d.
  DateParts(Variant::FromDate(1899, 12, 30).DateSerial(), &y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991230);
}

}  // namespace
}  // namespace com
