#pragma once
// Values that cross between the windows and the database: exact decimals for money and rates,
// date-times, texts and numbers. NULL is an empty Value.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace pb {

// Fixed-point decimal with six places: cents and rates such as 0.00525 are exact. The units are
// 128 bits wide, so every DECIMAL(p, s) column up to 30 digits before the point fits, with room
// left for sums.
class Decimal {
 public:
  __extension__ using Units = __int128;
  static constexpr int kScale = 6;
  static constexpr std::int64_t kUnit = 1000000;
  // Digits before the point that parse() and from_double() accept.
  static constexpr int kMaxWholeDigits = 30;

  constexpr Decimal() = default;
  static constexpr Decimal from_units(Units units) {
    Decimal d;
    d.units_ = units;
    return d;
  }
  static Decimal from_int(std::int64_t value) { return from_units(Units{value} * kUnit); }
  // Accepts an optional sign, up to kMaxWholeDigits digits, an optional point and up to six more
  // digits; nothing for any other text.
  static std::optional<Decimal> parse(const std::string& text);
  // What a database holds as a decimal's text: parse(), or the exponent form in which SQLite
  // writes a binary fraction as text ("5.0e-05"), rounded half away from zero to six places, as
  // its decimal columns hold from literals it read as binary fractions; nothing for other texts or
  // beyond 30 whole digits.
  static std::optional<Decimal> parse_stored(const std::string& text);
  // Nearest decimal of a binary floating-point value read back from the database; 0 for a value
  // beyond the range or not a number.
  static Decimal from_double(double value);

  Units units() const { return units_; }
  // The whole part, when it fits 64 bits.
  std::optional<std::int64_t> whole() const;
  // Digits before the point, without sign (0 has one).
  int whole_digits() const;
  double to_double() const { return static_cast<double>(units_) / kUnit; }
  // At least two places, more when the value needs them: "12.30", "0.00525".
  std::string to_string() const;
  // Exactly `places` places, rounded half away from zero.
  std::string format(int places) const;

  friend Decimal operator+(Decimal a, Decimal b) { return from_units(a.units_ + b.units_); }
  friend Decimal operator-(Decimal a, Decimal b) { return from_units(a.units_ - b.units_); }
  // Scaling by a whole number, e.g. a per-mille rate to a fraction and back. Division rounds half
  // away from zero to the six places.
  friend Decimal operator*(Decimal a, std::int64_t k) { return from_units(a.units_ * k); }
  Decimal divided_by(std::int64_t k) const;
  friend auto operator<=>(const Decimal&, const Decimal&) = default;

 private:
  Units units_ = 0;
};

// A number as a numeric display mask shows it: the mask's places after the point, rounded half
// away from zero; "#" before the point shows a digit only when there is one ("###.00" shows 0 as
// ".00"), "0" always does, and a "," groups thousands.
std::string format_number(const Decimal& d, const std::string& mask);

struct DateTime {
  int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" (fractions ignored) or "yyyy/mm/dd"; nothing when the
  // text is no valid date.
  static std::optional<DateTime> parse(const std::string& text);
  std::string to_string() const;    // yyyy-mm-dd hh:mm:ss
  std::string date_string() const;  // yyyy-mm-dd
  DateTime date() const { return {year, month, day, 0, 0, 0}; }
  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

bool valid_date(int year, int month, int day);

using Value = std::variant<std::monostate, std::int64_t, double, Decimal, std::string, DateTime>;

inline bool is_null(const Value& v) { return std::holds_alternative<std::monostate>(v); }
// The value as the windows show it: NULL as "", decimals with two or more places, dates as
// yyyy-mm-dd hh:mm:ss.
std::string to_text(const Value& v);

}  // namespace pb
