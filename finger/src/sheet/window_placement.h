#pragma once
// Where windows of the sheet go.
#include "win32/window.h"

namespace Gui::Settings {

// Centres `window` over `parent` (over the work area without one), kept within the work area when
// the parent is not a child window.
void CenterWindow(win32::HWND window, win32::HWND parent);

// The elevation button's rectangle in sheet client coordinates: Cancel's rectangle mirrored at the
// left edge of a client area `clientWidth` wide.
win32::RECT MirroredRect(const win32::RECT& cancel, win32::LONG clientWidth);
// Its size once the ideal widths of both buttons are known: as wide as Cancel plus the
// difference of their ideal widths, as high as Cancel.
win32::SIZE ElevationButtonSize(const win32::RECT& cancel, win32::LONG idealButtonWidth,
                                win32::LONG idealCancelWidth);

}  // namespace Gui::Settings
