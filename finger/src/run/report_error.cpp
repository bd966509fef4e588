#include "run/report_error.h"

#include "infzr2/gui.h"
#include "infzr2/mt.h"
#include "infzr2/text.h"
#include "module/infra.h"
#include "run/errors.h"
#include "win32/message_box.h"

namespace finger {
namespace {

constexpr const wchar_t* kCaption = L"Vigil Suite ZR";
constexpr std::uint32_t kExclamationOk = win32::MB_ICONEXCLAMATION | win32::MB_OK;

FacePtr<Gui::CommonDialogs> CommonDialogs() {
  return infra::CreateObject<Gui::CommonDialogs>(L"CID_Gui::CommonDialogs",
                                                 L"IID_Gui::CommonDialogs");
}

}  // namespace

void ReportError(const Error& error, std::uint32_t parentWindow) {
  // Tested before anything is shown: these errors are never the user's to see.
  if (!error.HasLayers() || error.HasCode(kTrayLockTaken)) return;
  try {
    CommonDialogs()->ShowError(parentWindow, error);
    return;
  } catch (const Error&) {
    // An interrupted thread may be why the box could not be shown.
    infra::CreateObject<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl",
                                                  L"IID_Mt::CurrentThread")
        ->ClearInterruption();
  }
  const BaseString text = error.Format();
  try {
    CommonDialogs()->MessageBox(parentWindow, text, kCaption, kExclamationOk);
  } catch (const Error&) {
    win32::MessageBox(parentWindow, infzr2::ToUtf8(text), infzr2::ToUtf8(kCaption), kExclamationOk);
  }
}

}  // namespace finger
