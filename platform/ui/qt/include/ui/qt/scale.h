#pragma once
// Layout units to pixels. The host lays windows out in its own units, derived from the system
// font: one unit is 7/32 of a pixel across and 1/4 of a pixel down on a 96-dpi screen (so a window
// of 3278 x 1816 units is 717 x 454 pixels). Every position and size goes through these two
// factors, nothing else.
#include <QRect>
#include <QSize>

#include "ui/control.h"

namespace ui::qt {

inline constexpr double kXScale = 7.0 / 32.0;
inline constexpr double kYScale = 1.0 / 4.0;

int x_pixels(int units);
int y_pixels(int units);
QRect to_pixels(const Rect& rect);
QSize size_in_pixels(const Rect& rect);

}  // namespace ui::qt
