#pragma once
// Gui::Settings::GeneralPage: the sheet's first page, holding whether the control centre is shown
// when Windows starts.
#include "win32/prsht.h"

namespace Gui::Settings {

class GeneralPage {
 public:
  // Reads the launcher's Run value and the per-user option; creates the per-user key as a side
  // effect of finding out whether it is writable.
  GeneralPage();
  ~GeneralPage();
  GeneralPage(const GeneralPage&) = delete;
  GeneralPage& operator=(const GeneralPage&) = delete;

  // A page handle for the sheet; the page object must outlive it.
  win32::HPROPSHEETPAGE CreatePage();
  // After the sheet returned 1: stores the option unless the key is read-only. Answers whether a
  // reboot is needed, which it never is.
  bool Save();

  bool launcherInstalled() const { return launcherInstalled_; }
  bool readOnly() const { return readOnly_; }
  int showOnStartup() const { return showOnStartup_; }

 private:
  win32::INT_PTR DialogProc(win32::HWND page, win32::UINT message, win32::WPARAM wParam,
                            win32::LPARAM lParam);
  void OnInitDialog(win32::HWND page);

  win32::PROPSHEETPAGE record_;
  win32::HBRUSH whiteBrush_ = 0;
  bool readOnly_ = false;
  bool launcherInstalled_ = false;
  int showOnStartup_ = 0;
};

}  // namespace Gui::Settings
