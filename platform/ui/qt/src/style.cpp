/*
 * Turns the host's font and colour values into Qt ones. A face that is not installed and is empty
 * or contains CJK ideographs falls back to one installed Simplified Chinese family, picked once
 * from a preference list. Negative sizes are points, positive ones pixels. Colours are read as
 * 0xBBGGRR.
 */
#include "ui/qt/style.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui::qt {
namespace {

bool is_chinese_face(const QString& face) {
  for (QChar c : face)
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  return false;
}

// Chosen once per process. It is empty when no Simplified Chinese family is installed, and
// resolve_face then keeps the requested name.
QString chinese_family() {
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    for (const char* preferred : {"WenQuanYi Zen Hei", "Noto Sans CJK SC", "Noto Serif CJK SC",
                                  "AR PL UMing CN", "Droid Sans Fallback"}) {
      if (installed.contains(QString::fromUtf8(preferred))) return QString::fromUtf8(preferred);
    }
    return installed.isEmpty() ? QString() : installed.front();
  }();
  return family;
}

}  // namespace

QString resolve_face(const std::string& face) {
  QString name = QString::fromStdString(face);
  if (QFontDatabase::hasFamily(name)) return name;
  if (name.isEmpty() || is_chinese_face(name)) {
    QString family = chinese_family();
    if (!family.isEmpty()) return family;
  }
  return name;
}

QFont to_qfont(const Font& font) {
  QFont f(resolve_face(font.face));
  // Negative sizes are points, positive ones pixels, as the host writes them.
  if (font.size < 0) f.setPointSize(-font.size);
  if (font.size > 0) f.setPixelSize(font.size);
  f.setBold(font.bold);
  return f;
}

QColor to_qcolor(long color) {
  // Anything outside 24 bits, such as 67108864, gives an invalid QColor, which callers check with
  // isValid to keep the style's colour.
  if (color < 0 || color > 0xFFFFFF) return QColor();
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace ui::qt
