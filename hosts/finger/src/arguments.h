#pragma once
// Checking a command's arguments: counts and numbers; failures are script errors.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "hostscript/script.h"

namespace fingerhost {

using hostscript::ScriptError;

inline std::uint32_t ParseNumber(const std::string& text, std::uint64_t max, const char* what) {
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text.c_str(), &end, 0);
  if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value > max) {
    throw ScriptError(std::string("bad ") + what + ": " + text);
  }
  return static_cast<std::uint32_t>(value);
}

inline void Expect(const std::vector<std::string>& args, std::size_t min, std::size_t max, const char* usage) {
  if (args.size() < min || args.size() > max) throw ScriptError(std::string("usage: ") + usage);
}

}  // namespace fingerhost
