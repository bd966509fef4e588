#pragma once
// finger-host's commands in the open sheet: its buttons, F1 and pages, a control of the current
// page, and what the sheet shows.
#include <ostream>
#include <string>

#include "hostscript/command_table.h"
#include "win32/window.h"

namespace fingerhost {

class SheetCommands {
 public:
  using Args = hostscript::Args;

  explicit SheetCommands(std::ostream& out) : out_(out) {}

  // The sheet open now (0: none); a nested one when it runs.
  static win32::HWND OpenSheet();

  void SheetButton(const Args&);  // ok, cancel
  void SheetElevate(const Args&);
  void SheetHelp(const Args&);
  void SheetPage(const Args&);
  void Click(const Args&);
  void Show(const Args&);

 private:
  // The open sheet; a script error without one.
  static win32::HWND Sheet();
  void PrintWindow(win32::HWND window, win32::HWND relativeTo, const std::string& indent);

  std::ostream& out_;
};

}  // namespace fingerhost
