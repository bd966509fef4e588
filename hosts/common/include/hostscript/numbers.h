#pragma once
// Whole numbers typed in a script, read without overflow: text that is not a number in the given
// form, or a number outside the allowed range, gives no value instead of an exception or a wrap.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace hostscript {

// Decimal digits, optionally after a minus sign, within [min, max].
std::optional<std::int64_t> parse_integer(
    std::string_view text, std::int64_t min = std::numeric_limits<std::int64_t>::min(),
    std::int64_t max = std::numeric_limits<std::int64_t>::max());

// No sign, at most `max`. Base 10 or 16 (an optional 0x before the digits), or 0 as C reads
// constants: 0x... hexadecimal, a leading 0 octal, else decimal.
std::optional<std::uint64_t> parse_unsigned(
    std::string_view text, std::uint64_t max = std::numeric_limits<std::uint64_t>::max(),
    int base = 10);

// parse_integer as a command argument: throws ScriptError "not a number: TEXT" or, for a number
// outside [min, max], "out of range: TEXT".
std::int64_t integer_argument(std::string_view text, std::int64_t min, std::int64_t max);

}  // namespace hostscript
