/*
 * Parses with std::from_chars, so a locale, leading blanks and a plus sign are never accepted. An
 * overflow comes back as an error instead of a wrapped value, and trailing characters reject the
 * text.
 */
#include "hostscript/numbers.h"

#include <charconv>
#include <string>

#include "hostscript/script.h"

namespace hostscript {
namespace {

bool has_hex_prefix(std::string_view text) {
  // Needs a digit after 0x: a bare "0x" keeps its prefix and then fails, because parsing stops at
  // the x.
  return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

std::optional<std::int64_t> parse_integer(std::string_view text, std::int64_t min,
                                          std::int64_t max) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end || value < min || value > max)
    return std::nullopt;
  return value;
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max, int base) {
  if (base == 16 || base == 0) {
    if (has_hex_prefix(text)) {
      text.remove_prefix(2);
      base = 16;
    } else if (base == 0) {
      // A lone "0" stays decimal, "017" is octal 15, and "0x1F" was already taken above as
      // hexadecimal 31.
      base = text.size() > 1 && text[0] == '0' ? 8 : 10;
    }
  }
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value, base);
  if (ec != std::errc() || stop != end || value > max) return std::nullopt;
  return value;
}

std::int64_t integer_argument(std::string_view text, std::int64_t min, std::int64_t max) {
  if (auto value = parse_integer(text, min, max)) return *value;
  std::string shown(text);
  throw ScriptError((is_number(shown) ? "out of range: " : "not a number: ") + shown);
}

}  // namespace hostscript
