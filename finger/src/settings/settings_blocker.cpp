#include "settings/settings_blocker.h"

#include "settings/system.h"
#include "sheet/settings_property_sheet.h"

namespace Gui::Settings {

std::span<finger::FaceEntry<SettingsBlocker>> SettingsBlocker::Faces() {
  static finger::FaceEntry<SettingsBlocker> faces[] = {
      {L"IID_Mt::Blocker", &finger::AsFace<SettingsBlocker, Mt::Blocker>},
      {L"IID_BaseFace", &finger::AsFace<SettingsBlocker, Mt::Blocker>},
  };
  return faces;
}

// The tray lock around the sheet, the run control of its modal loop and the reboot prompt belong
// to the run-control code; this run builds, runs and destroys the sheet and tells the plug-ins.
void SettingsBlocker::Run() {
  PageHandles pages = settings_->GetPages();
  win32::INT_PTR result = 0;
  {
    SettingsPropertySheet sheet(pages);
    result = sheet.DoModal(parentWindow_);
    // The General page's value is stored only after OK; that never asks for a reboot.
    if (result == 1 && sheet.generalPagePresent()) sheet.General().Save();
  }
  rebootRequested_ = settings_->TellPluginsSheetClosed(static_cast<int>(result));
}

}  // namespace Gui::Settings
