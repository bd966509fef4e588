#pragma once
// Gui::Settings::System: offers the machine-wide settings sheet made of the module's own page and
// the pages of every available settings plug-in of the suite.
#include <functional>
#include <map>
#include <span>

#include "infzr2/error.h"
#include "infzr2/gui.h"
#include "module/module_lock.h"
#include "object/face_impl.h"

namespace Gui::Settings {

class System final : public finger::FaceImpl<System, finger::ModuleLocker, PropertySheetExtension> {
 public:
  static std::span<finger::FaceEntry<System>> Faces();

  PageHandles GetPages() override;
  void Show(std::uint32_t parentWindow) override;
  bool IsAvailable() override;

  struct SheetClosedAnswers {
    bool reboot = false;  // a plug-in needs a reboot
    Error firstError;     // the first plug-in that failed to hear it, if any
  };
  // Tells every plug-in kept by GetPages, in page order, how the sheet ended; one that fails does
  // not keep the others from hearing it.
  SheetClosedAnswers TellPluginsSheetClosed(int sheetResult);

 private:
  using Base = finger::FaceImpl<System, finger::ModuleLocker, PropertySheetExtension>;
  friend Base;
  System() = default;
  ~System() override = default;

  // Larger keys first; equal keys keep the order in which they were found.
  std::multimap<std::uint32_t, FacePtr<SystemSettings>, std::greater<>> plugins_;
};

}  // namespace Gui::Settings
