#include "settings/settings_blocker.h"

#include "run/reboot_prompt.h"
#include "run/tray_lock.h"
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

void SettingsBlocker::Run() {
  PageHandles pages = settings_->GetPages();
  finger::TrayLock trayLock;
  win32::INT_PTR result = 0;
  {
    SettingsPropertySheet sheet(pages);
    // Taken: the sheet goes unshown, with the page handles it holds.
    trayLock.Test();
    result = sheet.DoModal(parentWindow_);
    // The General page's value is stored only after OK; that never asks for a reboot.
    if (result == 1 && sheet.generalPagePresent()) sheet.General().Save();
  }
  trayLock.Close();
  System::SheetClosedAnswers answers = settings_->TellPluginsSheetClosed(static_cast<int>(result));
  // A plug-in that failed to hear the result does not take another's reboot request with it.
  if (answers.reboot) finger::ShowRebootPrompt(parentWindow_);
  if (answers.firstError.HasLayers()) throw answers.firstError;
}

}  // namespace Gui::Settings
