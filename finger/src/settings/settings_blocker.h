#pragma once
// Gui::Settings::SettingsBlocker: one settings run, raced by the framework against a session
// change.
#include <span>

#include "infzr2/mt.h"
#include "module/module_lock.h"
#include "object/face_impl.h"

namespace Gui::Settings {

class System;

class SettingsBlocker final
    : public finger::FaceImpl<SettingsBlocker, finger::ModuleLocker, Mt::Blocker> {
 public:
  static std::span<finger::FaceEntry<SettingsBlocker>> Faces();

  // Builds the sheet, unless another component of the suite holds the session's tray lock, runs
  // it, tells the plug-ins how it ended and offers the reboot one of them asked for.
  void Run() override;

 private:
  using Base = finger::FaceImpl<SettingsBlocker, finger::ModuleLocker, Mt::Blocker>;
  friend Base;
  // No reference to the settings object: Show waits until the run has finished.
  SettingsBlocker(std::uint32_t parentWindow, System* settings)
      : parentWindow_(parentWindow), settings_(settings) {}
  ~SettingsBlocker() override = default;

  std::uint32_t parentWindow_;
  System* settings_;
};

}  // namespace Gui::Settings
