/*
 * A tagged value in the manner of the automation runtime, converting between empty, null, boolean,
 * long, double, date, string, error and object values. Failed conversions raise runtime error
 * numbers: 13 for a type mismatch, 94 for Null used as a value, 6 for overflow and 424 where an
 * object is needed. Dates are day serials counted from 1899-12-30, converted to and from civil
 * dates with proleptic Gregorian day-count arithmetic. Val reads a leading number from text and
 * returns 0 instead of raising.
 */
#include "com/variant.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "com/dispatch.h"
#include "com/error.h"

namespace com {
namespace {

// Strips whatever std::isspace counts as whitespace from both ends.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Whole text must be a number; nullopt-style via bool.
bool ParseNumber(std::string_view s, double* out) {
  s = Trim(s);
  if (s.empty()) return false;
  // from_chars rejects a leading '+', so it is dropped here; " +2.5 " then parses to 2.5.
  if (s.front() == '+') s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  // Infinities and NaN have no written form in the runtime.
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*out);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

[[noreturn]] void TypeMismatch() { throw ComError(13, "Type mismatch"); }
[[noreturn]] void InvalidNull() { throw ComError(94, "Invalid use of Null"); }

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
  // Counts the year from March, so January and February belong to the previous year and the leap
  // day falls last. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 +
  // 135080 - 719468 = 0.
  y -= m <= 2;
  // Rounds the era down for negative years, where plain division would round toward zero.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr long kSerialEpoch = -25569;  // 1899-12-30 counted from 1970-01-01

}  // namespace

Variant Variant::Null() {
  Variant v;
  v.type_ = VarType::Null;
  return v;
}

Variant Variant::ErrorValue(std::int32_t code) {
  Variant v;
  v.type_ = VarType::Error;
  v.long_ = code;
  return v;
}

Variant Variant::Date(double serial) {
  Variant v;
  v.type_ = VarType::Date;
  v.double_ = serial;
  return v;
}

Variant Variant::FromDate(int year, int month, int day) {
  // 1970-01-01 gives 0 - (-25569) = serial 25569, and 1899-12-30 gives serial 0.
  return Date(static_cast<double>(DaysFromCivil(year, month, day) - kSerialEpoch));
}

void DateParts(double serial, int* year, int* month, int* day) {
  // The whole part is the day, also before the epoch: -1.5 is noon of day -1, not of day -2. NaN
  // or a serial beyond any date is the runtime's overflow, never a wrapped day count.
  long z = long{FixLong(std::trunc(serial))} + kSerialEpoch + 719468;
  // Day 0 becomes 0000-03-01, split into 400-year eras of 146097 days. Serial 0 gives z = 0 -
  // 25569 + 719468 = 693899, era 4, doe 109511, yoe 299, doy 304, mp 9, which yields 1899-12-30.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

// Empty, Boolean, Long and Double count as numeric. A string counts only if all of it, once
// trimmed, is a finite number; every other type, Date and Null included, does not.
bool Variant::IsNumeric() const {
  double d;
  switch (type_) {
    case VarType::Empty:
    case VarType::Boolean:
    case VarType::Long:
    case VarType::Double:
      return true;
    case VarType::String:
      return ParseNumber(text_, &d);
    default:
      return false;
  }
}

bool Variant::ToBool() const {
  switch (type_) {
    case VarType::String: {
      // The names of the two values in any case, else a number.
      std::string_view t = Trim(text_);
      // " true " gives true, "0" gives false, "-1" and "2" give true, and "yes" raises 13.
      if (EqualsIgnoringCase(t, "True")) return true;
      if (EqualsIgnoringCase(t, "False")) return false;
      return ToDouble() != 0;
    }
    default:
      return ToDouble() != 0;
  }
}

double Variant::ToDouble() const {
  switch (type_) {
    case VarType::Empty:
      return 0;
    case VarType::Null:
      InvalidNull();
    case VarType::Boolean:
      // A true Boolean reads as -1, not 1.
      return long_ ? -1 : 0;
    case VarType::Long:
      return long_;
    case VarType::Double:
    case VarType::Date:
      return double_;
    case VarType::String: {
      double d;
      if (!ParseNumber(text_, &d)) TypeMismatch();
      return d;
    }
    default:
      TypeMismatch();
  }
}

std::int32_t Variant::ToLong() const {
  // A Long is returned as is. Anything else rounds half to even under the default rounding mode,
  // so 2.5 gives 2 and 3.5 gives 4; a result outside 32 bits raises 6.
  if (type_ == VarType::Long) return long_;
  // Banker's rounding, as CLng does.
  return FixLong(std::nearbyint(ToDouble()));
}

std::string Variant::ToString() const {
  switch (type_) {
    case VarType::Empty:
      return "";
    case VarType::Null:
      InvalidNull();
    case VarType::Boolean:
      return long_ ? "True" : "False";
    case VarType::Long:
      return std::to_string(long_);
    case VarType::Double: {
      // Fifteen significant digits; an exponent is written with a capital E, as the runtime does.
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.15G", double_);
      return buf;
    }
    case VarType::Date: {
      int y, m, d;
      DateParts(double_, &y, &m, &d);
      char buf[16];
      // Only the date is printed, never the time: serial 25569.75 gives "1970-01-01".
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
      return buf;
    }
    case VarType::String:
      return text_;
    default:
      TypeMismatch();
  }
}

double Variant::DateSerial() const {
  if (type_ == VarType::Date) return double_;
  return ToDouble();
}

Ptr<Dispatch> Variant::ToObject() const {
  if (type_ != VarType::Object) throw ComError(424, "Object required");
  return object_;
}

bool operator==(const Variant& a, const Variant& b) {
  // Values of different types never compare equal, so Long 1 and Double 1 differ, and a Double NaN
  // is unequal to itself.
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case VarType::Empty:
    case VarType::Null:
      return true;
    case VarType::Boolean:
    case VarType::Long:
    case VarType::Error:
      return a.long_ == b.long_;
    case VarType::Double:
    case VarType::Date:
      return a.double_ == b.double_;
    case VarType::String:
      return a.text_ == b.text_;
    case VarType::Object:
      return a.object_ == b.object_;
  }
  return false;
}

std::int32_t FixLong(double d) {
  double whole = std::trunc(d);
  // The negated range test also catches NaN, which fails every comparison.
  if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
        whole <= std::numeric_limits<std::int32_t>::max()))
    throw ComError(6, "Overflow");
  return static_cast<std::int32_t>(whole);
}

double Val(const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) return 0;
  if (v.type() != VarType::String) return v.ToDouble();
  std::string s = v.ToString();
  // Only spaces and tabs are skipped, and reading stops at the first character that is not part of
  // sign, digits and one point. "  12.5kg" gives 12.5, "abc" gives 0, and "1e3" gives 1 because
  // exponents are not read.
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  }
  std::string_view num(s.data() + start, i - start);
  // A lone sign or an empty match does not parse, so the result is 0.
  if (!num.empty() && num.front() == '+') num.remove_prefix(1);
  double d = 0;
  auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), d);
  (void)end;
  return ec == std::errc() ? d : 0;
}

}  // namespace com
