/*
 * Looks up a key in the module's exported VS_VERSION_INFO table of key and value strings, which
 * ends at an entry with a null key; a null value reads as an empty string.
 */
#include "win32/version.h"

namespace win32 {

std::optional<std::string> GetVersionString(HMODULE module, const std::string& key) {
  auto* table =
      reinterpret_cast<const VersionStringEntry*>(GetProcAddress(module, "VS_VERSION_INFO"));
  for (; table != nullptr && table->key != nullptr; ++table) {
    if (key == table->key) return std::string(table->value != nullptr ? table->value : "");
  }
  return std::nullopt;
}

}  // namespace win32
