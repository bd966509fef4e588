#include "hostscript/screen_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace hostscript {
namespace {

std::string module_path(const ScreenModuleName& name) {
  if (const char* env = std::getenv(name.environment)) return env;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / name.file).string();
}

void* entry_point(void* handle, const ScreenModuleName& name, const char* what) {
  return dlsym(handle, (std::string(name.prefix) + "_" + what).c_str());
}

}  // namespace

bool display_available() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool open_screen_module(const ScreenModuleName& name, ScreenEntryPoints& entry,
                        std::string& error) {
  std::string path = module_path(name);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = std::string("cannot load the window module: ") + dlerror();
    return false;
  }
  entry.run = entry_point(handle, name, "run");
  entry.screenshot = entry_point(handle, name, "screenshot");
  entry.shutdown = reinterpret_cast<void (*)()>(entry_point(handle, name, "shutdown"));
  if (!entry.run || !entry.screenshot || !entry.shutdown) {
    error = path + " is not the " + name.description + "'s window module";
    return false;
  }
  return true;
}

}  // namespace hostscript
