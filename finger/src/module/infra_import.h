#pragma once
// Late binding of infzr2: the library is found and loaded when the module first needs one of its
// entries, as a delayed import would be.
#include <stdexcept>
#include <string>

#include "infzr2/exports.h"
#include "win32/module.h"

namespace finger {

// The loader's failure to find infzr2 or one of its entries; reaches the first caller.
class DelayLoadFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// File name of infzr2 on this platform.
inline constexpr const char* kInfraLibraryName = "libinfzr2.so";

// The file to load: the module's own folder, then the folder registered under HKEY_LOCAL_MACHINE
// "SOFTWARE\Vigil Suite ZR\LibPaths" (default value, REG_SZ only), then the bare name.
std::string LocateInfraLibrary(const std::string& modulePath, const std::string& name);

struct InfraImports {
  win32::HMODULE library = nullptr;
  infzr2::exports::InfraInitialize initialize = nullptr;
  infzr2::exports::SystemMain systemMain = nullptr;
  infzr2::exports::GetSimpleStringHash hash = nullptr;
  infzr2::exports::CreateObject createObject = nullptr;
  infzr2::exports::OpenProperties openProperties = nullptr;
  infzr2::exports::SystemError systemError = nullptr;
};

// Loads infzr2 on first use; raises DelayLoadFailure when it or an entry is missing.
const InfraImports& Infra();
// An optional entry: nullptr when infzr2 or the entry is unavailable.
win32::FARPROC InfraEntryIfAvailable(const char* name);

}  // namespace finger
