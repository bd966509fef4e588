#pragma once
// Reading a command's arguments: numbers, and words to pass on as a line; failures are script
// errors.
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

// The words from `first` on as a script line that reads back as the same words.
inline std::string LineOf(const std::vector<std::string>& args, std::size_t first) {
  std::string line;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool plain = !arg.empty() && arg.find_first_of(" \t\"\\") == std::string::npos;
    line += (line.empty() ? "" : " ") + (plain ? arg : hostscript::quote(arg));
  }
  return line;
}

}  // namespace fingerhost
