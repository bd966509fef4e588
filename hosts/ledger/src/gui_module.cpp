/*
 * Finds and opens the shared library that holds the host's windows, and looks up its run,
 * screenshot and shutdown entries by name. load reports failure by returning null with a message
 * in error, not by throwing. The destructor calls the shutdown entry when it was found.
 */
#include "gui_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace ledgerhost {
namespace {

// The module sits beside this program; OPTDESK_LEDGER_GUI names another.
std::string module_path() {
  // The environment variable, when set, wins over the path beside the executable.
  if (const char* env = std::getenv("OPTDESK_LEDGER_GUI")) return env;
  std::error_code ec;
  // ec absorbs a failed read; self is then empty, so the result is the bare file name, which
  // dlopen looks up along the library search path.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "libledger-host-gui.so").string();
}

}  // namespace

std::unique_ptr<GuiModule> GuiModule::load(std::string& error) {
  std::string path = module_path();
  // Never closed: Qt's objects must outlive every window the module drew.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // With RTLD_NOW an unresolved dependency fails here with dlerror's text, not at a later call.
  if (!handle) {
    error = std::string("cannot load the window module: ") + dlerror();
    return nullptr;
  }
  std::unique_ptr<GuiModule> module(new GuiModule);
  module->run_ = reinterpret_cast<GuiRunFunction>(dlsym(handle, "ledger_gui_run"));
  module->screenshot_ = reinterpret_cast<GuiScreenshotFunction>(dlsym(handle, "ledger_gui_screenshot"));
  module->shutdown_ = reinterpret_cast<GuiShutdownFunction>(dlsym(handle, "ledger_gui_shutdown"));
  // A library lacking any one of the three entries is refused.
  if (!module->run_ || !module->screenshot_ || !module->shutdown_) {
    error = path + " is not the ledger host's window module";
    return nullptr;
  }
  return module;
}

GuiModule::~GuiModule() {
  if (shutdown_) shutdown_();
}

}  // namespace ledgerhost
