#pragma once
// Gui::Settings::SettingsPropertySheet: the General page followed by the plug-ins' pages, with a
// white background, no Apply button, help on F1 and, in a process that is not elevated, a button
// that restarts the sheet elevated.
#include <memory>
#include <vector>

#include "infzr2/gui.h"
#include "run/modal_dialog.h"
#include "sheet/general_page.h"
#include "win32/prsht.h"

namespace Gui::Settings {

inline constexpr int kElevationButtonId = 999;

// DoModal runs it over a parent window and answers the platform's result (1 after OK); the sheet
// hands every page handle to the platform, which destroys them.
class SettingsPropertySheet final : public finger::ModalDialog {
 public:
  explicit SettingsPropertySheet(const PageHandles& pages);
  // Destroys the page handles of a sheet that never ran.
  ~SettingsPropertySheet() override;

  bool generalPagePresent() const { return generalPagePresent_; }
  GeneralPage& General() { return *general_; }
  const win32::PROPSHEETHEADER& Header() const { return header_; }

 private:
  void PrepareModal(win32::HWND parent) override;
  win32::INT_PTR RunPlatformModal() override;
  void ForgetModal() override;

  static int PropSheetCallback(win32::HWND sheet, win32::UINT message, win32::LPARAM lParam);
  win32::LRESULT WindowProc(win32::HWND sheet, win32::UINT message, win32::WPARAM wParam,
                            win32::LPARAM lParam);
  void PlaceElevationButton(win32::HWND sheet);
  static void ShowHelpTopic();

  std::unique_ptr<GeneralPage> general_;
  win32::PROPSHEETHEADER header_;
  win32::HBRUSH whiteBrush_ = 0;
  bool generalPagePresent_ = false;
  bool handedOver_ = false;
  win32::HWND elevationButton_ = 0;
  bool elevating_ = false;  // command 999 runs
  win32::WindowProc defaultProc_;
};

}  // namespace Gui::Settings
