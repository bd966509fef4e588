#pragma once
// The runtime's string functions that the windows use.
#include <string>

namespace pb {

inline std::string right_trim(const std::string& s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

inline std::string left_trim(const std::string& s) {
  size_t start = s.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : s.substr(start);
}

inline std::string trim(const std::string& s) { return left_trim(right_trim(s)); }

// Characters, not bytes: texts are UTF-8.
inline size_t len(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The runtime's Mid: from the 1-based character `start` to the end, counted in characters like
// len(); a start past the end gives "".
inline std::string mid(const std::string& s, size_t start) {
  if (start < 1) start = 1;
  size_t chars = 0, i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++chars == start) return s.substr(i);
  }
  return std::string();
}

inline std::string right(const std::string& s, size_t n) { return n >= s.size() ? s : s.substr(s.size() - n); }
inline std::string left(const std::string& s, size_t n) { return s.substr(0, n); }

}  // namespace pb
