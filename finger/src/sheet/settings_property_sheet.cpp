#include "sheet/settings_property_sheet.h"

#include "elevation/invoke_thread.h"
#include "infzr2/error.h"
#include "infzr2/text.h"
#include "module/activation.h"
#include "module/infra.h"
#include "nls/language.h"
#include "nls/titles.h"
#include "sheet/process_elevation.h"
#include "sheet/texts.h"
#include "sheet/window_placement.h"

namespace Gui::Settings {
namespace {

// The sheet being created on this thread, for the platform's callback, which carries no context.
thread_local SettingsPropertySheet* creating = nullptr;

constexpr win32::UINT kMarkerId = 7777777;

// A class id of two parts: the first, a bar and the second; an empty first part gives the second.
BaseString JoinClassId(const BaseString& first, const BaseString& second) {
  return first.empty() ? second : first + L"|" + second;
}

}  // namespace

SettingsPropertySheet::SettingsPropertySheet(const PageHandles& pages) {
  // The plug-ins' handles are ours from here on, whatever happens below.
  header_.phpage = pages;
  try {
    general_ = std::make_unique<GeneralPage>();
    finger::ActivationScope activation;
    header_.phpage.insert(header_.phpage.begin(), general_->CreatePage());
  } catch (...) {
    for (win32::HPROPSHEETPAGE page : pages) win32::DestroyPropertySheetPage(page);
    throw;
  }
  generalPagePresent_ = true;
  whiteBrush_ = win32::CreateSolidBrush(0xFFFFFF);
  header_.dwSize = win32::PROPSHEETHEADER_V1_SIZE;
  header_.dwFlags = win32::PSH_USECALLBACK | win32::PSH_NOAPPLYNOW;
  header_.pszCaption = infzr2::ToUtf8(finger::LookupText(finger::kSettingsTitle));
  header_.nStartPage = 0;
  header_.pfnCallback = &PropSheetCallback;
}

SettingsPropertySheet::~SettingsPropertySheet() {
  if (creating == this) creating = nullptr;
  if (!handedOver_) {
    for (win32::HPROPSHEETPAGE page : header_.phpage) win32::DestroyPropertySheetPage(page);
  }
  win32::DeleteObject(whiteBrush_);
}

void SettingsPropertySheet::PrepareModal(win32::HWND parent) {
  if (header_.hwndParent == 0) header_.hwndParent = parent;
  handedOver_ = true;
  creating = this;
}

win32::INT_PTR SettingsPropertySheet::RunPlatformModal() {
  finger::ActivationScope activation;
  return win32::PropertySheet(header_);
}

void SettingsPropertySheet::ForgetModal() {
  // The platform has destroyed the pages and the window with its button.
  header_.phpage.clear();
  elevationButton_ = 0;
}

int SettingsPropertySheet::PropSheetCallback(win32::HWND sheet, win32::UINT message,
                                             win32::LPARAM lParam) {
  if (message == win32::PSCB_PRECREATE) {
    // No "?" in the caption: help comes from F1 only.
    auto* dialog = reinterpret_cast<win32::DLGTEMPLATE*>(lParam);
    dialog->style &= ~win32::DS_CONTEXTHELP;
  } else if (message == win32::PSCB_INITIALIZED && creating != nullptr) {
    SettingsPropertySheet* self = std::exchange(creating, nullptr);
    self->defaultProc_ = win32::SetWindowProc(
        sheet, [self](win32::HWND window, win32::UINT m, win32::WPARAM w, win32::LPARAM l) {
          return self->WrapMessage(window, m, [&] { return self->WindowProc(window, m, w, l); });
        });
    self->SetWindow(sheet);
  }
  return 0;
}

win32::LRESULT SettingsPropertySheet::WindowProc(win32::HWND sheet, win32::UINT message,
                                                 win32::WPARAM wParam, win32::LPARAM lParam) {
  switch (message) {
    case win32::WM_INITDIALOG:
      // A hidden window that tells the suite's other programs that this sheet is open; not for a
      // sheet that is already on its way out.
      if (!ErrorPending()) {
        win32::CreateWindowEx(win32::WS_EX_CLIENTEDGE, "EDIT", "VSZR:HidCt564", win32::WS_CHILD, 0,
                              0, 1, 1, sheet, kMarkerId);
      }
      break;
    case win32::WM_MOVE:
    case win32::WM_SIZE:
      if (!IsProcessElevated()) PlaceElevationButton(sheet);
      break;
    case win32::WM_HELP:
      ShowHelpTopic();
      return 1;
    case win32::WM_COMMAND:
      if (win32::LOWORD(wParam) == kElevationButtonId) {
        // A second press while an elevation runs would start a second prompt, server and sheet.
        if (elevating_) return 0;
        elevating_ = true;
        SystemVista::RunElevation(sheet);
        elevating_ = false;
        return 0;
      }
      break;
    case win32::WM_CTLCOLORBTN:
    case win32::WM_CTLCOLORDLG:
    case win32::WM_CTLCOLORSTATIC:
      return static_cast<win32::LRESULT>(whiteBrush_);
    default:
      break;
  }
  return defaultProc_(sheet, message, wParam, lParam);
}

void SettingsPropertySheet::PlaceElevationButton(win32::HWND sheet) {
  win32::HWND cancel = win32::GetDlgItem(sheet, win32::IDCANCEL);
  if (cancel == 0) return;
  win32::RECT cancelRect, client;
  win32::GetWindowRect(cancel, &cancelRect);
  win32::POINT corners[2] = {{cancelRect.left, cancelRect.top},
                             {cancelRect.right, cancelRect.bottom}};
  win32::MapWindowPoints(0, sheet, corners, 2);
  cancelRect = win32::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  win32::GetClientRect(sheet, &client);
  win32::RECT at = MirroredRect(cancelRect, client.right);
  if (elevationButton_ != 0 && win32::IsWindow(elevationButton_)) {
    win32::SetWindowPos(elevationButton_, 0, at.left, at.top, 0, 0,
                        win32::SWP_NOSIZE | win32::SWP_NOZORDER);
  } else {
    elevationButton_ =
        win32::CreateWindowEx(0, "BUTTON", infzr2::ToUtf8(finger::LookupText(kElevationButtonText)),
                              win32::WS_CHILD | win32::WS_TABSTOP, at.left, at.top,
                              at.right - at.left, at.bottom - at.top, sheet, kElevationButtonId);
    win32::SendMessage(elevationButton_, win32::BCM_SETSHIELD, 0, win32::TRUE);
  }
  // Font, size and visibility follow Cancel again on every move, not only when the button is made.
  win32::SendMessage(elevationButton_, win32::WM_SETFONT,
                     win32::SendMessage(cancel, win32::WM_GETFONT, 0, 0), 0);
  win32::SIZE ideal, idealCancel;
  if (win32::SendMessage(elevationButton_, win32::BCM_GETIDEALSIZE, 0,
                         reinterpret_cast<win32::LPARAM>(&ideal)) &&
      win32::SendMessage(cancel, win32::BCM_GETIDEALSIZE, 0,
                         reinterpret_cast<win32::LPARAM>(&idealCancel))) {
    win32::SIZE size = ElevationButtonSize(cancelRect, ideal.cx, idealCancel.cx);
    win32::SetWindowPos(elevationButton_, 0, 0, 0, size.cx, size.cy,
                        win32::SWP_NOMOVE | win32::SWP_NOZORDER);
  }
  win32::ShowWindow(elevationButton_, win32::SW_SHOW);
}

void SettingsPropertySheet::ShowHelpTopic() {
  try {
    BaseString target = L"(Object::Remote::PROTOCOL_BACK|)CID_Gui::ShowHelp";
    auto help = finger::infra::CreateObject<Gui::ShowHelp>(
        JoinClassId(L"Object::Remote::CLIENT", target).c_str(), L"IID_Gui::ShowHelp");
    help->ShowTopic(0, L"", 0, L"settingsXP.html", 0);
  } catch (const Error&) {
    // Without help the sheet goes on as it was.
  }
}

}  // namespace Gui::Settings
