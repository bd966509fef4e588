#pragma once
// String entries of a library's version resource. A library carries them as the exported,
// null-terminated table "VS_VERSION_INFO" of (key, value) pairs.
#include <optional>
#include <string>

#include "win32/module.h"

namespace win32 {

struct VersionStringEntry {
  const char* key;
  const char* value;
};

std::optional<std::string> GetVersionString(HMODULE module, const std::string& key);

}  // namespace win32
