/*
 * Trim returns the text between the first and last non-space characters, so "  ab c " gives "ab
 * c", and an empty or all-space string gives "". Upper passes each byte through toupper as an
 * unsigned char.
 */
#include "Text.h"

#include <algorithm>
#include <cctype>

namespace ledger {

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace ledger
