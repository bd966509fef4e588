/*
 * Maps the module calls onto dlopen, dlsym and dladdr, setting the thread's last error when a
 * library or symbol is not found. A request for kernel32, under either name and in any case,
 * instead loads the library named by kKernelStandIn from the folder that holds this library.
 */
#include "win32/module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace win32 {
namespace {

constexpr const char* kKernelStandIn = "liboptdesk_kernel32.so";

bool IsKernel32(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "kernel32.dll" || name == "kernel32";
}

// The kernel stand-in is built beside this library.
std::string KernelStandInPath() {
  // Any function of this library locates the library file; KernelStandInPath's own address is used
  // for that.
  std::filesystem::path self =
      GetModuleFileNameOf(reinterpret_cast<const void*>(&KernelStandInPath));
  return (self.parent_path() / kKernelStandIn).string();
}

}  // namespace

HMODULE LoadLibraryEx(const std::string& name, DWORD /*flags*/) {
  std::string file = IsKernel32(name) ? KernelStandInPath() : name;
  // RTLD_LOCAL keeps the loaded symbols out of the global namespace, so they are reachable only
  // through GetProcAddress.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
  return static_cast<HMODULE>(handle);
}

BOOL FreeLibrary(HMODULE module) {
  return module != nullptr && ::dlclose(module) == 0 ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  void* entry = module == nullptr ? nullptr : ::dlsym(module, name);
  if (entry == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(entry);
}

std::string GetModuleFileNameOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code ec;
  std::filesystem::path path = std::filesystem::canonical(info.dli_fname, ec);
  // When canonical fails, for example for a file removed since it was loaded, the name dladdr gave
  // is returned unchanged.
  return ec ? std::string(info.dli_fname) : path.string();
}

BOOL FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? TRUE : FALSE;
}

}  // namespace win32
