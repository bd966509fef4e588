/*
 * Placement arithmetic for the sheet: CenterWindow centres and clamps a window with one
 * SetWindowPos, and the two helpers derive the elevation button's position and width from Cancel's
 * rectangle.
 */
#include "sheet/window_placement.h"

#include <algorithm>

namespace Gui::Settings {

void CenterWindow(win32::HWND window, win32::HWND parent) {
  win32::RECT own, area, over;
  win32::GetWindowRect(window, &own);
  win32::GetWorkArea(&area);
  bool childParent =
      parent != 0 && (win32::GetWindowLongPtr(parent, win32::GWL_STYLE) & win32::WS_CHILD) != 0;
  if (parent != 0) {
    win32::GetWindowRect(parent, &over);
  } else {
    over = area;
  }
  const win32::LONG width = own.right - own.left, height = own.bottom - own.top;
  // Example: a parent spanning 100 to 500 and a width of 200 give 300 - 100 = 200.
  win32::LONG x = (over.left + over.right) / 2 - width / 2;
  win32::LONG y = (over.top + over.bottom) / 2 - height / 2;
  if (!childParent) {
    // Example: width 400, area 0 to 1024, x 800 gives min(800, 624) = 624; a window wider than the
    // area ends at area.left.
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
  }
  // A child window is placed in its parent's client coordinates, any other on the screen.
  win32::POINT at{x, y};
  if ((win32::GetWindowLongPtr(window, win32::GWL_STYLE) & win32::WS_CHILD) != 0) {
    win32::MapWindowPoints(0, win32::GetParent(window), &at, 1);
  }
  win32::SetWindowPos(window, 0, at.x, at.y, 0, 0,
                      win32::SWP_NOSIZE | win32::SWP_NOZORDER | win32::SWP_NOACTIVATE);
}

win32::RECT MirroredRect(const win32::RECT& cancel, win32::LONG clientWidth) {
  // Example: a client width of 400 and Cancel at 300 to 375 give 25 to 100.
  return win32::RECT{clientWidth - cancel.right, cancel.top, clientWidth - cancel.left,
                     cancel.bottom};
}

win32::SIZE ElevationButtonSize(const win32::RECT& cancel, win32::LONG idealButtonWidth,
                                win32::LONG idealCancelWidth) {
  // Example: Cancel 75 wide with ideal widths 90 and 70 gives a width of 95.
  return win32::SIZE{(cancel.right - cancel.left) + idealButtonWidth - idealCancelWidth,
                     cancel.bottom - cancel.top};
}

}  // namespace Gui::Settings
