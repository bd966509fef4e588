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

// Byte offset of character `n` (0-based) of a UTF-8 text; the size when the text is shorter.
inline size_t char_offset(const std::string& s, size_t n) {
  size_t i = 0;
  for (; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n-- == 0) break;
  return i;
}

// Left, Right and Mid count characters like the runtime's functions; a count past the text takes
// all of it, a start past it gives "".
inline std::string left(const std::string& s, size_t n) { return s.substr(0, char_offset(s, n)); }
inline std::string right(const std::string& s, size_t n) {
  size_t count = len(s);
  return n >= count ? s : s.substr(char_offset(s, count - n));
}
// From character `start` (1-based) to the end.
inline std::string mid(const std::string& s, size_t start) {
  return start == 0 ? s : s.substr(char_offset(s, start - 1));
}

}  // namespace pb
