#include "WholeDays.h"

#include <algorithm>
#include <climits>

#include "Text.h"

namespace ledger {

std::optional<int> WholeDays(const std::string& text) {
  const std::string digits = Trim(text);
  if (digits.empty()) return std::nullopt;
  long long days = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    days = std::min<long long>(days * 10 + (c - '0'), INT_MAX);
  }
  return static_cast<int>(days);
}

}  // namespace ledger
