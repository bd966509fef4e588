/*
 * Parses a trimmed days text digit by digit into an int, clamping values that are too large.
 */
#include "WholeDays.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "Text.h"

namespace ledger {

std::optional<int> WholeDays(const std::string& text) {
  const std::string trimmed = Trim(text);
  std::string_view digits = trimmed;
  const bool negative = !digits.empty() && digits.front() == '-';
  // A lone sign leaves no digits and gives nullopt; "+-5" fails at the second sign.
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  long long days = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // The running value is capped at INT_MAX + 1, so it can never overflow long long:
    // "99999999999" stops at 2147483648.
    days = std::min<long long>(days * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
  }
  // Negated, the cap gives exactly INT_MIN. Without a sign, the value is cut to INT_MAX below.
  if (negative) return static_cast<int>(-days);
  return static_cast<int>(std::min<long long>(days, INT_MAX));
}

}  // namespace ledger
