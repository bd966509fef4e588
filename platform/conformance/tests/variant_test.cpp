// The automation runtime's conversions as the ledger relies on them (CStr, CLng, CDbl, CBool).
#include <string>

#include "conformance/check.h"
#include "conformance/seam.h"

using namespace seam;

namespace {

// These helpers fill a Variant in the order type, whole number, real number, text. Boolean stores
// true as -1, the same value FromVariant gives back.
Variant Str(const char* text) { return {Vt::String, 0, 0, text}; }
Variant Lng(std::int32_t value) { return {Vt::Long, value, 0, ""}; }
Variant Dbl(double value) { return {Vt::Double, 0, value, ""}; }
Variant Boolean(bool value) { return {Vt::Bool, value ? -1 : 0, 0, ""}; }
Variant Date(double serial) { return {Vt::Date, 0, serial, ""}; }
Variant Null() { return {Vt::Null, 0, 0, ""}; }
Variant Empty() { return {}; }

// Only the type and the one field that type uses are shown. Comparing two descriptions therefore
// ignores leftover values in the other fields.
std::string Describe(const Variant& v) {
  switch (v.type) {
    case Vt::Empty:
      return "Empty";
    case Vt::Null:
      return "Null";
    case Vt::Long:
      return "Long " + std::to_string(v.number);
    case Vt::Bool:
      return v.number != 0 ? "Bool True" : "Bool False";
    case Vt::Double:
      return "Double " + conformance::Show(v.real);
    case Vt::Date:
      return "Date " + conformance::Show(v.real);
    case Vt::String:
      return "String " + conformance::Show(v.text);
  }
  // This is reached only for a type value outside the listed enumerators.
  return "?";
}

// One conversion case: the input, the target type, the expected result code, and the expected
// value.
struct Row {
  const char* label;
  Variant in;
  Vt to;
  Long hr;
  // Rows that expect a failure pass {} here, and that value is never looked at.
  Variant out;  // when hr is 0
};

// For each row the return code must match. Only when the expected code is 0 is the converted value
// compared too, by its description.
void Run(const Row* rows, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const Row& row = rows[i];
    conformance::Trace trace(row.label);
    Variant out;
    CHECK_EQ(ChangeType(row.in, row.to, &out), row.hr);
    if (row.hr == 0) CHECK_EQ(Describe(out), Describe(row.out));
  }
}

}  // namespace

// Text converted to Long rounds half to even: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. A
// number out of range is kDispOverflow, while text that is not a number at all, including empty
// text, is kDispTypeMismatch.
CONF_TEST(variant, TextToNumbers) {
  const Row rows[] = {
      {"integer text", Str("42"), Vt::Long, 0, Lng(42)},
      {"blanks around", Str(" 42 "), Vt::Long, 0, Lng(42)},
      {"plus sign", Str("+7"), Vt::Long, 0, Lng(7)},
      {"half rounds to even", Str("2.5"), Vt::Long, 0, Lng(2)},
      {"three halves rounds up", Str("3.5"), Vt::Long, 0, Lng(4)},
      {"negative half", Str("-2.5"), Vt::Long, 0, Lng(-2)},
      {"exponent", Str("1e3"), Vt::Long, 0, Lng(1000)},
      {"too big for a long", Str("99999999999"), Vt::Long, kDispOverflow, {}},
      {"not a number", Str("abc"), Vt::Long, kDispTypeMismatch, {}},
      {"empty text", Str(""), Vt::Long, kDispTypeMismatch, {}},
      {"trailing garbage", Str("12ab"), Vt::Long, kDispTypeMismatch, {}},
      {"decimal", Str("0.25"), Vt::Double, 0, Dbl(0.25)},
      {"leading point", Str(".5"), Vt::Double, 0, Dbl(0.5)},
      {"negative exponent", Str("-1.5E-3"), Vt::Double, 0, Dbl(-0.0015)},
      {"infinity is no number", Str("inf"), Vt::Double, kDispTypeMismatch, {}},
      {"nan is no number", Str("nan"), Vt::Double, kDispTypeMismatch, {}},
      {"hex is no C literal", Str("0x10"), Vt::Double, kDispTypeMismatch, {}},
  };
  // Dividing the array's size by one row's size gives the row count, here 17.
  Run(rows, sizeof rows / sizeof rows[0]);
}

// The range edges follow the same half-to-even rounding. 2147483647.5 lies halfway between
// 2147483647 and 2147483648, and the even neighbour 2147483648 does not fit, so it overflows. A
// date rounds like a double: 45351.75 gives 45352. Empty gives 0, while Null is refused.
CONF_TEST(variant, NumbersToLong) {
  const Row rows[] = {
      {"double rounds half to even", Dbl(0.5), Vt::Long, 0, Lng(0)},
      {"double 1.5", Dbl(1.5), Vt::Long, 0, Lng(2)},
      {"largest long", Dbl(2147483647.0), Vt::Long, 0, Lng(2147483647)},
      {"past the largest long", Dbl(2147483647.5), Vt::Long, kDispOverflow, {}},
      {"smallest long", Dbl(-2147483648.0), Vt::Long, 0, Lng(-2147483647 - 1)},
      {"past the smallest long", Dbl(-2147483649.0), Vt::Long, kDispOverflow, {}},
      {"true", Boolean(true), Vt::Long, 0, Lng(-1)},
      {"false", Boolean(false), Vt::Long, 0, Lng(0)},
      {"empty", Empty(), Vt::Long, 0, Lng(0)},
      {"date", Date(45351.75), Vt::Long, 0, Lng(45352)},
      {"null", Null(), Vt::Long, kDispTypeMismatch, {}},
  };
  Run(rows, sizeof rows / sizeof rows[0]);
}

// Doubles become text with at most 15 significant digits. For example, 0.1 + 0.2 prints as "0.3",
// and the 16-digit 1234567890123456 switches to exponent form rounded to 15 digits. Exponents
// carry a sign and at least two digits, as in "1.5E-07".
CONF_TEST(variant, NumbersToText) {
  const Row rows[] = {
      {"long", Lng(-42), Vt::String, 0, Str("-42")},
      {"whole double", Dbl(3.0), Vt::String, 0, Str("3")},
      {"fraction", Dbl(0.1), Vt::String, 0, Str("0.1")},
      {"sum that is not exact", Dbl(0.1 + 0.2), Vt::String, 0, Str("0.3")},
      {"fifteen digits", Dbl(123456789012345.0), Vt::String, 0, Str("123456789012345")},
      {"large", Dbl(1e20), Vt::String, 0, Str("1E+20")},
      {"sixteen digits", Dbl(1234567890123456.0), Vt::String, 0, Str("1.23456789012346E+15")},
      {"small", Dbl(1.5e-7), Vt::String, 0, Str("1.5E-07")},
      {"negative", Dbl(-2.5), Vt::String, 0, Str("-2.5")},
      {"true", Boolean(true), Vt::String, 0, Str("True")},
      {"false", Boolean(false), Vt::String, 0, Str("False")},
      {"empty", Empty(), Vt::String, 0, Str("")},
      {"null", Null(), Vt::String, kDispTypeMismatch, {}},
  };
  Run(rows, sizeof rows / sizeof rows[0]);
}

// Text is matched against True and False in any case, and numeric text is true when it is not
// zero. Any other word is refused. Numbers of any type are true when they are not zero.
CONF_TEST(variant, Booleans) {
  const Row rows[] = {
      {"True", Str("True"), Vt::Bool, 0, Boolean(true)},
      {"false in lower case", Str("false"), Vt::Bool, 0, Boolean(false)},
      {"mixed case", Str("tRUE"), Vt::Bool, 0, Boolean(true)},
      {"number text", Str("2"), Vt::Bool, 0, Boolean(true)},
      {"zero text", Str("0"), Vt::Bool, 0, Boolean(false)},
      {"word", Str("yes"), Vt::Bool, kDispTypeMismatch, {}},
      {"long", Lng(5), Vt::Bool, 0, Boolean(true)},
      {"double zero", Dbl(0.0), Vt::Bool, 0, Boolean(false)},
      {"empty", Empty(), Vt::Bool, 0, Boolean(false)},
  };
  Run(rows, sizeof rows / sizeof rows[0]);
}

// Converting between Date and Double keeps the serial number unchanged in both directions.
CONF_TEST(variant, DatesAreTheirSerial) {
  const Row rows[] = {
      {"to double", Date(45351.5), Vt::Double, 0, Dbl(45351.5)},
      {"from double", Dbl(-1.25), Vt::Date, 0, Date(-1.25)},
      {"from long", Lng(2), Vt::Date, 0, Date(2.0)},
  };
  Run(rows, sizeof rows / sizeof rows[0]);
}

CONF_TEST(variant, SerialsToCalendarDays) {
  struct DayRow {
    const char* label;
    double serial;
    DateParts parts;
  };
  const DayRow rows[] = {
      {"epoch", 0, {1899, 12, 30}},
      {"noon of the epoch", 0.5, {1899, 12, 30}},
      {"day one", 1, {1899, 12, 31}},
      {"leap day", 45351, {2024, 2, 29}},
      {"day before the epoch", -1, {1899, 12, 29}},
      {"noon before the epoch counts toward zero", -1.5, {1899, 12, 29}},
      {"late on day minus two", -2.75, {1899, 12, 28}},
      {"first day of year 100", -657434, {100, 1, 1}},
      {"last day of year 9999", 2958465, {9999, 12, 31}},
      {"end of 9999", 2958465.999, {9999, 12, 31}},
  };
  for (const DayRow& row : rows) {
    conformance::Trace trace(row.label);
    DateParts parts;
    CHECK(SerialToDate(row.serial, &parts));
    CHECK_EQ(parts.year, row.parts.year);
    CHECK_EQ(parts.month, row.parts.month);
    CHECK_EQ(parts.day, row.parts.day);
    // Only whole serials are sent back, because DateToSerial takes year, month and day alone and
    // returns midnight. A serial of 0.5 would come back as 0.
    if (row.serial == static_cast<double>(static_cast<long>(row.serial))) {
      double back = 0;
      CHECK(DateToSerial(row.parts, &back));
      CHECK_EQ(back, row.serial);
    }
  }
}
