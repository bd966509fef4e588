#pragma once
// Fonts and colours of the control model as Qt sees them.
#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "ui/control.h"

namespace ui::qt {

// The installed family that stands in for a face the windows name. Chinese faces ("宋体" and the
// like) map to an installed family that covers Simplified Chinese, so no caption shows boxes.
QString resolve_face(const std::string& face);
QFont to_qfont(const Font& font);
// 0xBBGGRR; a negative value or a system colour (above 0xFFFFFF) gives an invalid QColor, which
// callers read as "the style's default".
QColor to_qcolor(long color);

}  // namespace ui::qt
