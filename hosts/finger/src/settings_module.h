#pragma once
// finger-host's settings module and what it is asked: the sample plug-ins installed before it, its
// loading and unloading through the framework, and the settings object it creates.
#include <functional>
#include <ostream>
#include <string>

#include "finger_options.h"
#include "hostscript/command_table.h"
#include "infzr2/gui.h"
#include "win32/module.h"
#include "win32/window.h"

namespace fingerhost {

class SettingsModule {
 public:
  using Args = hostscript::Args;
  // A line an elevated process runs too, before its own.
  using Forward = std::function<void(const std::string& line)>;

  SettingsModule(std::ostream& out, const Options& options, Forward forward)
      : out_(out), options_(options), forward_(std::move(forward)) {}

  // Installs the sample plug-ins and opens the control centre's main window; false after saying
  // why on `err`.
  bool Install(std::ostream& err);
  win32::HWND MainWindow() const { return mainWindow_; }

  void Plugin(const Args&);
  void Load(const Args&);
  void Unlocked(const Args&);
  void Unload(const Args&);
  void SystemCreate(const Args&);
  void SystemAvailable(const Args&);
  void SystemPages(const Args&);
  void SystemShow(const Args&);
  void SystemNested(const Args&);
  void SystemRelease(const Args&);

  // The settings object; a script error before `system create`.
  Gui::PropertySheetExtension& Settings();
  // Runs a call into the module; an Error or a failed late binding is printed, not a script error.
  void Guarded(const std::function<void()>& call);
  // At the end: the settings object goes, then the host's reference to the module.
  void ReleaseSettings() { settings_.reset(); }
  void FreeModule();

 private:
  std::ostream& out_;
  const Options& options_;
  Forward forward_;
  win32::HWND mainWindow_ = 0;
  win32::HMODULE module_ = nullptr;  // the host's own reference, for the unload query
  win32::HMODULE samples_ = nullptr;
  FacePtr<Gui::PropertySheetExtension> settings_;
};

}  // namespace fingerhost
