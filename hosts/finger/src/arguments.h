#pragma once
// Checking a command's arguments: counts and numbers; failures are script errors.
#include <cstdint>
#include <string>
#include <vector>

#include "hostscript/numbers.h"
#include "hostscript/script.h"

namespace fingerhost {

using hostscript::ScriptError;

// Numbers as C reads constants (0x... hexadecimal, a leading 0 octal); max is at most 0xFFFFFFFF.
inline std::uint32_t ParseNumber(const std::string& text, std::uint64_t max, const char* what) {
  auto value = hostscript::parse_unsigned(text, max, 0);
  if (!value) throw ScriptError(std::string("bad ") + what + ": " + text);
  return static_cast<std::uint32_t>(*value);
}

inline void Expect(const std::vector<std::string>& args, std::size_t min, std::size_t max,
                   const char* usage) {
  if (args.size() < min || args.size() > max) throw ScriptError(std::string("usage: ") + usage);
}

}  // namespace fingerhost
