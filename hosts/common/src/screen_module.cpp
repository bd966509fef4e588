/*
 * Loads a shared library holding a host's window code and looks up its run, screenshot and
 * shutdown symbols. Each symbol's name is the module's prefix, an underscore and the entry's name.
 * module_path hands the name's environment variable, file and component to locate.
 * open_screen_module reports one of two failures: a load failure with the dlerror text, or a
 * library lacking any of the three symbols. display_available tells whether any windowing variable
 * is set.
 */
#include "hostscript/screen_module.h"

#include <dlfcn.h>

#include <cstdlib>

#include "hostscript/host_files.h"

namespace hostscript {
namespace {

std::string module_path(const ScreenModuleName& name) {
  return locate({name.environment, name.file, name.component, name.file});
}

// For prefix "fake_gui" and what "run", the symbol looked up is fake_gui_run, so a library built
// for another prefix yields null here.
void* entry_point(void* handle, const ScreenModuleName& name, const char* what) {
  return dlsym(handle, (std::string(name.prefix) + "_" + what).c_str());
}

}  // namespace

bool display_available() {
  // A variable set to the empty string counts as unset, so DISPLAY= alone reports no display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool open_screen_module(const ScreenModuleName& name, ScreenEntryPoints& entry,
                        std::string& error) {
  std::string path = module_path(name);
  // RTLD_NOW resolves every symbol at load, so a module with unresolved dependencies fails here
  // rather than on its first call. RTLD_LOCAL keeps its symbols out of the lookup of libraries
  // loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = std::string("cannot load the window module: ") + dlerror();
    return false;
  }
  entry.run = entry_point(handle, name, "run");
  entry.screenshot = entry_point(handle, name, "screenshot");
  entry.shutdown = reinterpret_cast<void (*)()>(entry_point(handle, name, "shutdown"));
  // All three must be found, so another host's module, whose symbols carry a different prefix, is
  // refused here even though it loaded.
  if (!entry.run || !entry.screenshot || !entry.shutdown) {
    error = path + " is not the " + name.description + "'s window module";
    return false;
  }
  return true;
}

}  // namespace hostscript
