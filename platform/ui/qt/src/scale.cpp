#include "ui/qt/scale.h"

#include <cmath>

namespace ui::qt {

int x_pixels(int units) { return static_cast<int>(std::lround(units * kXScale)); }
int y_pixels(int units) { return static_cast<int>(std::lround(units * kYScale)); }

QRect to_pixels(const Rect& rect) {
  // Both edges are scaled, so neighbours that touch in units still touch in pixels.
  int left = x_pixels(rect.x), top = y_pixels(rect.y);
  return QRect(left, top, x_pixels(rect.x + rect.width) - left,
               y_pixels(rect.y + rect.height) - top);
}

QSize size_in_pixels(const Rect& rect) {
  return QSize(x_pixels(rect.width), y_pixels(rect.height));
}

}  // namespace ui::qt
