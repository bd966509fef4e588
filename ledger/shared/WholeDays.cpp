#include "WholeDays.h"

#include <algorithm>
#include <climits>

namespace ledger {
namespace {

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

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
