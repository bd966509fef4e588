/*
 * Implements Decimal as a signed count of units, kScale places to the unit, so that sums and
 * comparisons are exact within Units. Parsing reads plain text and exponent forms, and division
 * and formatting round half away from zero. format_number builds display masks on format. DateTime
 * parses and prints dates with an optional time of day. to_text gives the text form of any Value.
 */
#include "pb/value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace pb {

namespace {

using Units = Decimal::Units;

// n of 0 or below gives 1.
Units power_of_ten(int n) {
  Units p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Digits come most significant first; 0 gives "0" because the loop runs once.
std::string digits_of(Units n) {  // n >= 0
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n > 0);
  return s;
}

}  // namespace

// Takes an optional sign, digits and an optional point with at most kScale places. "5." and ".5"
// are accepted, while "", "-" and "." are refused. In "-1.5", frac 5 is scaled by 10^(kScale-1)
// before the sign is applied.
std::optional<Decimal> Decimal::parse(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  Units whole = 0, frac = 0;
  int digits = 0, significant = 0, frac_digits = 0;
  // Leading zeros take no room; more significant digits than the type holds are refused before
  // they could overflow.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
    if (whole == 0 && text[i] == '0') continue;
    if (++significant > kMaxWholeDigits) return std::nullopt;
    whole = whole * 10 + (text[i] - '0');
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      if (++frac_digits > kScale) return std::nullopt;
      frac = frac * 10 + (text[i] - '0');
    }
  }
  // Any trailing character, such as a blank or an exponent, refuses the text here.
  if (i != text.size() || digits + frac_digits == 0) return std::nullopt;
  frac *= power_of_ten(kScale - frac_digits);
  Units units = whole * kUnit + frac;
  return from_units(negative ? -units : units);
}

std::optional<Decimal> Decimal::parse_stored(const std::string& text) {
  if (auto d = parse(text)) return d;
  // Sign, digits with a point, an exponent with its sign and digits: nothing else.
  size_t i = 0;
  bool negative = false;
  std::string digits;
  int places = 0;
  auto run_of_digits = [&](std::string& out) {
    size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    out.append(text, from, i - from);
    return i - from;
  };
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  run_of_digits(digits);
  if (i < text.size() && text[i] == '.') {
    ++i;
    places = static_cast<int>(run_of_digits(digits));
  }
  // Only text with an exponent gets past here, for instance "1.5E+20". A plain text with too many
  // places stays refused.
  if (digits.empty() || i == text.size() || (text[i] != 'e' && text[i] != 'E')) return std::nullopt;
  std::string exponent;
  if (++i < text.size() && (text[i] == '-' || text[i] == '+')) exponent += text[i++];
  // At most four exponent characters, sign included, keep stoi in range and the zero padding
  // short.
  if (run_of_digits(exponent) == 0 || i != text.size() || exponent.size() > 4) return std::nullopt;
  // The same digits written out without exponent, rounded half away from zero to six places.
  places -= std::stoi(exponent);
  // A net positive exponent appends zeros: "1.5e3" has places 1 - 3 = -2, so "15" becomes "1500".
  if (places < 0) digits.append(-places, '0'), places = 0;
  if (static_cast<int>(digits.size()) <= places) digits.insert(0, places + 1 - digits.size(), '0');
  // For "1.2345678e-3", places is 10 and the digits pad to "00012345678". The digit after the
  // sixth place is '5', so the kept "0001234" reads as 0.001234 and rounds up to 0.001235.
  const bool round_up = places > kScale && digits[digits.size() - places + kScale] >= '5';
  if (places > kScale) digits.resize(digits.size() - places + kScale), places = kScale;
  digits.insert(digits.size() - places, ".");
  auto d = parse(digits);
  if (!d) return std::nullopt;
  // d carries no sign yet, so adding one unit and negating afterwards rounds away from zero.
  if (round_up) *d = *d + from_units(1);
  return negative ? from_units(-d->units()) : *d;
}

Decimal Decimal::from_double(double value) {
  // Within the range the product and its rounding keep six places of a value read back from a
  // binary column; beyond it (or NaN) there is no decimal to give.
  if (!(std::fabs(value) < 1e30)) return Decimal{};
  // The product is taken in long double, and roundl then rounds halves away from zero.
  return from_units(static_cast<Units>(std::roundl(static_cast<long double>(value) * kUnit)));
}

std::optional<std::int64_t> Decimal::whole() const {
  // Division truncates toward zero: 1.9 gives 1 and -1.9 gives -1. Whole parts beyond int64 give
  // no value.
  Units w = units_ / kUnit;
  if (w > INT64_MAX || w < INT64_MIN) return std::nullopt;
  return static_cast<std::int64_t>(w);
}

int Decimal::whole_digits() const {
  Units w = units_ / kUnit;
  return static_cast<int>(digits_of(w < 0 ? -w : w).size());
}

Decimal Decimal::divided_by(std::int64_t k) const {
  // With units 5 and k 2, q is 2 and r is 1; since 2*1 >= 2, q becomes 3. With units -5, r is -1
  // and q moves from -2 to -3.
  Units q = units_ / k, r = units_ % k;
  // |2r| >= |k| rounds the quotient away from zero, in the direction of the exact result.
  if (2 * (r < 0 ? -r : r) >= (k < 0 ? -Units{k} : Units{k})) q += (units_ < 0) == (k < 0) ? 1 : -1;
  return from_units(q);
}

std::string Decimal::format(int places) const {
  Units units = units_ < 0 ? -units_ : units_;
  Units div = power_of_ten(kScale - places);
  // With six places of scale, format(2) of 1.005 is (1005000 + 5000) / 10000 = 101, which prints
  // as "1" and "01", giving "1.01".
  Units scaled = (units + div / 2) / div;  // half away from zero
  Units one = power_of_ten(places);
  std::string s = digits_of(scaled / one);
  if (places > 0) {
    std::string f = digits_of(scaled % one);
    s += "." + std::string(places - f.size(), '0') + f;
  }
  // -0.004 at two places rounds to zero and prints without a sign.
  bool zero = scaled == 0;
  return (units_ < 0 && !zero ? "-" : "") + s;
}

// Trailing zeros go, but two places stay: 1.5 gives "1.50", 2 gives "2.00" and 1.2345 gives
// "1.2345".
std::string Decimal::to_string() const {
  std::string s = format(kScale);
  while (s.size() > 3 && s[s.size() - 1] == '0' && s[s.size() - 3] != '.') s.pop_back();
  return s;
}

// Places are the characters after the mask's point, and forced digits are the '0's before it. Mask
// "#,##0.00" turns 1234.5 into "1,234.50", while "#.00" turns 0.5 into ".50".
std::string format_number(const Decimal& d, const std::string& mask) {
  size_t point = mask.find('.');
  int places = point == std::string::npos ? 0 : static_cast<int>(mask.size() - point - 1);
  size_t forced = 0;
  bool grouped = false;
  for (size_t i = 0; i < std::min(point, mask.size()); ++i) {
    if (mask[i] == '0') ++forced;
    if (mask[i] == ',') grouped = true;
  }
  std::string text = d.format(places);
  std::string sign = text[0] == '-' ? "-" : "";
  text.erase(0, sign.size());
  size_t dot = text.find('.');
  std::string whole = text.substr(0, dot),
              fraction = dot == std::string::npos ? "" : text.substr(dot);
  // A mask without places still shows a zero, or nothing would be left.
  if (whole == "0" && places > 0) whole.clear();
  if (whole.size() < forced) whole.insert(0, forced - whole.size(), '0');
  if (grouped)
    for (size_t i = whole.size(); i > 3; i -= 3) whole.insert(i - 3, ",");
  return sign + whole + fraction;
}

// Leap years follow the Gregorian rule: years divisible by 400 are leap, other century years are
// not.
bool valid_date(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Takes year, month and day with matching '-' or '/' separators. A time of day with seconds may
// follow after whitespace, and any fraction of a second is read and dropped. Anything else after
// these refuses the text.
std::optional<DateTime> DateTime::parse(const std::string& text) {
  DateTime t;
  char sep1 = 0, sep2 = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%n", &t.year, &sep1, &t.month, &sep2, &t.day,
                  &used) != 5)
    return std::nullopt;
  if (sep1 != sep2 || (sep1 != '-' && sep1 != '/')) return std::nullopt;
  std::string rest = text.substr(used);
  if (!rest.empty()) {
    int more = 0;
    // The leading blank in the format skips any amount of whitespace, none included.
    if (std::sscanf(rest.c_str(), " %2d:%2d:%2d%n", &t.hour, &t.minute, &t.second, &more) != 3)
      return std::nullopt;
    rest = rest.substr(more);
    if (!rest.empty() && rest[0] == '.') {
      size_t k = 1;
      while (k < rest.size() && std::isdigit(static_cast<unsigned char>(rest[k]))) ++k;
      rest = rest.substr(k);
    }
    if (!rest.empty()) return std::nullopt;
  }
  if (!valid_date(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
      t.hour < 0 || t.minute < 0 || t.second < 0)
    return std::nullopt;
  return t;
}

std::string DateTime::date_string() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::string DateTime::to_string() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", hour, minute, second);
  return date_string() + buf;
}

std::string to_text(const Value& v) {
  struct {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[32];
      // %.15g keeps at most 15 significant digits, the number a double holds reliably, so 0.1
      // prints as "0.1".
      std::snprintf(buf, sizeof buf, "%.15g", d);
      return buf;
    }
    std::string operator()(const Decimal& d) const { return d.to_string(); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const DateTime& t) const { return t.to_string(); }
  } visitor;
  return std::visit(visitor, v);
}

}  // namespace pb
