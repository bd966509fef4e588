/*
 * Runs the sheet's General page. The constructor reads three things from the registry: whether the
 * launcher's Run value exists, whether the per-user control centre key can be opened with full
 * access, and the stored show-on-startup value. DialogProc shows that value when the dialog starts
 * and copies the check box state back into showOnStartup_ each time the page is left. Save then
 * writes it. Without the launcher, the option always reads and stays off.
 */
#include "sheet/general_page.h"

#include "infzr2/error.h"
#include "module/infra.h"
#include "nls/language.h"
#include "sheet/dialog_107.h"
#include "sheet/window_placement.h"
#include "win32/registry.h"

namespace Gui::Settings {
namespace {

constexpr const wchar_t* kRunStore = L"Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kLauncherValue = L"VSZRLauncher";
constexpr const wchar_t* kControlCenterStore = L"Vigil Suite\\Control Center\\1.0";
constexpr const char* kControlCenterKey = "SOFTWARE\\Vigil Suite\\Control Center\\1.0";
constexpr const wchar_t* kShowOnStartup = L"ShowOnStartup";

}  // namespace

GeneralPage::GeneralPage() {
  record_.dwFlags = win32::PSP_DLGINDIRECT;
  // GeneralPageTemplate returns a reference into a static map, so this pointer outlives the page.
  record_.pResource = &GeneralPageTemplate(finger::CurrentLanguage());
  record_.pfnDlgProc = [this](win32::HWND page, win32::UINT message, win32::WPARAM wParam,
                              win32::LPARAM lParam) {
    return DialogProc(page, message, wParam, lParam);
  };
  // Owned by the page and deleted in its destructor; DialogProc hands it out as the background for
  // the page and its controls.
  whiteBrush_ = win32::CreateSolidBrush(0xFFFFFF);

  try {
    // Only whether this throws matters, since the value itself is discarded; any Error while
    // opening or reading leaves launcherInstalled_ false.
    finger::infra::OpenProperties(kRunStore, false)->GetString(kLauncherValue);
    launcherInstalled_ = true;
  } catch (const Error&) {
    // No launcher: the option cannot take effect.
  }

  // One of the two direct probes of the registry: can the option be written at all?
  win32::HKEY key = nullptr;
  if (win32::RegCreateKeyEx(win32::HKEY_CURRENT_USER, kControlCenterKey, win32::KEY_ALL_ACCESS,
                            &key) == win32::ERROR_SUCCESS) {
    // The handle is needed only to prove that access was granted, so it is closed at once.
    win32::RegCloseKey(key);
  } else {
    readOnly_ = true;
  }

  // The stored default is 1, so an installed launcher with no saved value means on; without the
  // launcher, the short-circuit skips reading the store.
  showOnStartup_ =
      launcherInstalled_ &&
      finger::infra::OpenProperties(kControlCenterStore, true)->GetNumber(kShowOnStartup, 1) == 1;
}

GeneralPage::~GeneralPage() { win32::DeleteObject(whiteBrush_); }

win32::HPROPSHEETPAGE GeneralPage::CreatePage() { return win32::CreatePropertySheetPage(record_); }

bool GeneralPage::Save() {
  if (!readOnly_) {
    // Any nonzero state is stored as 1; for example, an indeterminate 2 is stored as 1.
    finger::infra::OpenProperties(kControlCenterStore, true)
        ->SetNumber(kShowOnStartup, showOnStartup_ != 0 ? 1 : 0);
  }
  return false;
}

void GeneralPage::OnInitDialog(win32::HWND page) {
  win32::HWND sheet = win32::GetParent(page);
  // The page's parent is the sheet, so this centres the whole sheet over the sheet's own parent.
  CenterWindow(sheet, win32::GetParent(sheet));
  // A value outside 0 to 2 is shown unchecked.
  win32::CheckDlgButton(
      page, kShowOnStartupCheckBox,
      showOnStartup_ >= 0 && showOnStartup_ <= 2 ? static_cast<win32::UINT>(showOnStartup_) : 0);
  if (!launcherInstalled_) {
    win32::EnableWindow(win32::GetDlgItem(page, kShowOnStartupCheckBox), win32::FALSE);
    // Forced to 0 so that Save writes 0 unless the key is read-only.
    showOnStartup_ = 0;
    win32::CheckDlgButton(page, kShowOnStartupCheckBox, win32::BST_UNCHECKED);
  }
}

win32::INT_PTR GeneralPage::DialogProc(win32::HWND page, win32::UINT message, win32::WPARAM,
                                       win32::LPARAM lParam) {
  switch (message) {
    case win32::WM_INITDIALOG:
      OnInitDialog(page);
      return 1;
    case win32::WM_NOTIFY:
      // PSN_KILLACTIVE arrives when the user switches pages and when OK is pressed, so the box's
      // state reaches showOnStartup_ before Save runs.
      if (reinterpret_cast<const win32::NMHDR*>(lParam)->code == win32::PSN_KILLACTIVE) {
        showOnStartup_ = static_cast<int>(win32::IsDlgButtonChecked(page, kShowOnStartupCheckBox));
        win32::SetWindowLongPtr(page, win32::DWL_MSGRESULT, win32::FALSE);  // the page may be left
        return 1;
      }
      return 0;
    // Returning the brush paints the page and its buttons and static texts white.
    case win32::WM_CTLCOLORBTN:
    case win32::WM_CTLCOLORDLG:
    case win32::WM_CTLCOLORSTATIC:
      return static_cast<win32::INT_PTR>(whiteBrush_);
    default:
      return 0;
  }
}

}  // namespace Gui::Settings
