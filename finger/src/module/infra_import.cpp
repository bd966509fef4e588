/*
 * Loads infzr2 once, on the first call to Infra or InfraEntryIfAvailable, and binds its six
 * required entries into InfraImports. The first problem met, whether with the file or with an
 * entry, is kept as a failure string. Infra rethrows it as DelayLoadFailure on every call, while
 * InfraEntryIfAvailable still answers whenever the library itself loaded.
 */
#include "module/infra_import.h"

#include <mutex>

#include "module/activation.h"
#include "win32/registry.h"

namespace finger {
namespace {

constexpr std::size_t kModulePathBuffer = 1280;

// A separator is added only when the folder does not already end with one, so "a" and "a" plus
// separator both give the same path; an empty folder gives the separator followed by the name.
std::string InFolder(std::string folder, const std::string& name) {
  if (folder.empty() || folder.back() != win32::kPathSeparator) folder += win32::kPathSeparator;
  return folder + name;
}

std::string RegisteredFolder() {
  win32::HKEY key = nullptr;
  if (win32::RegOpenKeyEx(win32::HKEY_LOCAL_MACHINE, "SOFTWARE\\Vigil Suite ZR\\LibPaths",
                          win32::KEY_READ, &key) != win32::ERROR_SUCCESS) {
    return {};
  }
  win32::DWORD type = win32::REG_NONE;
  std::vector<std::uint8_t> data;
  win32::LONG rc = win32::RegQueryValueEx(key, "", &type, &data);
  win32::RegCloseKey(key);
  if (rc != win32::ERROR_SUCCESS || type != win32::REG_SZ) return {};
  // The value's bytes carry the terminating zero, so trailing zeros are stripped before the folder
  // is used.
  std::string folder(data.begin(), data.end());
  while (!folder.empty() && folder.back() == '\0') folder.pop_back();
  return folder;
}

struct Loaded {
  InfraImports imports;
  std::string failure;
};

template <class T>
bool Resolve(win32::HMODULE library, const char* name, T* entry, std::string* failure) {
  *entry = reinterpret_cast<T>(win32::GetProcAddress(library, name));
  // Only the first missing entry is recorded; later entries are still resolved and may stay
  // nullptr, but they do not overwrite the message.
  if (*entry == nullptr && failure->empty()) *failure = std::string("missing entry ") + name;
  return *entry != nullptr;
}

Loaded LoadInfra() {
  Loaded loaded;
  std::string path = LocateInfraLibrary(
      win32::GetModuleFileNameOf(reinterpret_cast<const void*>(&LoadInfra)), kInfraLibraryName);
  win32::HMODULE library = nullptr;
  {
    // The scope closes right after the load, so only this load runs under the module's own
    // activation context.
    ActivationScope activation;
    library = win32::LoadLibraryEx(path, win32::LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  if (library == nullptr) {
    loaded.failure = "cannot load " + path;
    return loaded;
  }
  InfraImports& imports = loaded.imports;
  imports.library = library;
  namespace x = infzr2::exports;
  std::string* failure = &loaded.failure;
  Resolve(library, x::kInfraInitialize, &imports.initialize, failure);
  Resolve(library, x::kSystemMain, &imports.systemMain, failure);
  Resolve(library, x::kGetSimpleStringHash, &imports.hash, failure);
  Resolve(library, x::kCreateObject, &imports.createObject, failure);
  Resolve(library, x::kOpenProperties, &imports.openProperties, failure);
  Resolve(library, x::kSystemError, &imports.systemError, failure);
  return loaded;
}

const Loaded& TheInfra() {
  // The language makes this initialization run once even with concurrent callers; a failed load is
  // never retried.
  static const Loaded loaded = LoadInfra();
  return loaded;
}

}  // namespace

std::string LocateInfraLibrary(const std::string& modulePath, const std::string& name) {
  std::size_t cut = modulePath.rfind(win32::kPathSeparator);
  if (cut != std::string::npos) {
    std::string candidate = InFolder(modulePath.substr(0, cut), name);
    // A candidate in the module's folder of 1280 characters or more is skipped in favour of the
    // registered folder.
    if (candidate.size() < kModulePathBuffer && win32::FileExists(candidate)) return candidate;
  }
  std::string folder = RegisteredFolder();
  if (!folder.empty()) {
    std::string candidate = InFolder(folder, name);
    if (win32::FileExists(candidate)) return candidate;
  }
  // When no file is found, the bare name leaves the search to the platform loader.
  return name;
}

const InfraImports& Infra() {
  const Loaded& loaded = TheInfra();
  if (!loaded.failure.empty()) throw DelayLoadFailure("delayed load of infzr2: " + loaded.failure);
  return loaded.imports;
}

win32::FARPROC InfraEntryIfAvailable(const char* name) {
  const Loaded& loaded = TheInfra();
  return loaded.imports.library == nullptr ? nullptr
                                           : win32::GetProcAddress(loaded.imports.library, name);
}

}  // namespace finger
