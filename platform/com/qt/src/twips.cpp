/*
 * Turns the form's twips into pixels; a rectangle's right and bottom edges are rounded on their
 * own, so rectangles that touch in twips still touch in pixels.
 */
#include "com/qt/twips.h"

#include <cmath>

namespace com::qt {

int twips_to_pixels(int twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

QRect twips_rect(const ui::Rect& rect) {
  int left = twips_to_pixels(rect.x), top = twips_to_pixels(rect.y);
  return QRect(left, top, twips_to_pixels(rect.x + rect.width) - left,
               twips_to_pixels(rect.y + rect.height) - top);
}

QSize twips_size(const ui::Rect& rect) {
  return QSize(twips_to_pixels(rect.width), twips_to_pixels(rect.height));
}

}  // namespace com::qt
