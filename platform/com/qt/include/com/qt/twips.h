#pragma once
// Forms lay themselves out in twips. On a 96-dpi screen a pixel is 15 twips, across and down;
// every position and size of a form goes through this one factor.
#include <QRect>
#include <QSize>

#include "ui/control.h"

namespace com::qt {

inline constexpr int kTwipsPerPixel = 15;

int twips_to_pixels(int twips);
// Both edges are scaled, so neighbours that touch in twips still touch in pixels.
QRect twips_rect(const ui::Rect& rect);
QSize twips_size(const ui::Rect& rect);

}  // namespace com::qt
