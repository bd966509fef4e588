// Fuzz target: a hive file as another process (or a damaged disk) left it, read the way every
// registry call reads it. A hive that is accepted must store and read back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  win32::detail::Hive hive;
  if (!hive.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  std::string stored = hive.Serialize();
  win32::detail::Hive again;
  if (!again.Parse(stored) || again.Serialize() != stored) std::abort();
  return 0;
}
