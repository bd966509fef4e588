#include "settings/settings_blocker.h"

#include "settings/system.h"
#include "win32/prsht.h"

namespace Gui::Settings {
namespace {

// The result a sheet answers when it was closed without OK.
constexpr int kSheetCancelled = 0;

}  // namespace

std::span<finger::FaceEntry<SettingsBlocker>> SettingsBlocker::Faces() {
  static finger::FaceEntry<SettingsBlocker> faces[] = {
      {L"IID_Mt::Blocker", &finger::AsFace<SettingsBlocker, Mt::Blocker>},
      {L"IID_BaseFace", &finger::AsFace<SettingsBlocker, Mt::Blocker>},
  };
  return faces;
}

// The sheet, the tray lock, the modal run, the General page's save and the reboot prompt join
// this run with the sheet and run-control code. Until then the pages are destroyed unshown, as
// with a cancelled sheet, and the plug-ins hear that result.
void SettingsBlocker::Run() {
  PageHandles pages = settings_->GetPages();
  for (win32::HPROPSHEETPAGE page : pages) win32::DestroyPropertySheetPage(page);
  rebootRequested_ = settings_->TellPluginsSheetClosed(kSheetCancelled);
}

}  // namespace Gui::Settings
