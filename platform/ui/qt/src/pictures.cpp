#include "ui/qt/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui::qt {
namespace {

constexpr int kSize = 16;

QIcon painted(void (*paint)(QPainter&)) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  return QIcon(pixmap);
}

void closed_folder(QPainter& p) {
  p.setPen(QColor(0x8a, 0x6d, 0x1e));
  p.setBrush(QColor(0xe8, 0xc1, 0x4f));
  QPainterPath path;
  path.moveTo(1.5, 3.5);
  path.lineTo(6.5, 3.5);
  path.lineTo(8, 5);
  path.lineTo(14.5, 5);
  path.lineTo(14.5, 13.5);
  path.lineTo(1.5, 13.5);
  path.closeSubpath();
  p.drawPath(path);
}

void open_folder(QPainter& p) {
  closed_folder(p);
  p.setBrush(QColor(0xf7, 0xdc, 0x8a));
  QPainterPath front;
  front.moveTo(3.5, 7.5);
  front.lineTo(15.5, 7.5);
  front.lineTo(13.5, 13.5);
  front.lineTo(1.5, 13.5);
  front.closeSubpath();
  p.drawPath(front);
}

void document(QPainter& p) {
  p.setPen(QColor(0x50, 0x5a, 0x6e));
  p.setBrush(Qt::white);
  QPainterPath page;
  page.moveTo(3.5, 1.5);
  page.lineTo(9.5, 1.5);
  page.lineTo(12.5, 4.5);
  page.lineTo(12.5, 14.5);
  page.lineTo(3.5, 14.5);
  page.closeSubpath();
  p.drawPath(page);
  for (int y : {6, 8, 10, 12}) p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
}

// A coin on a green ground: the mutual-aid fund.
void application(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2e, 0x7d, 0x32));
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  p.setBrush(QColor(0xf9, 0xc7, 0x4f));
  p.drawEllipse(QRectF(3, 3, 10, 10));
  p.setBrush(QColor(0x2e, 0x7d, 0x32));
  p.drawRect(QRectF(7, 5.5, 2, 5));
}

}  // namespace

QIcon tree_picture(int index) {
  static const QIcon closed = painted(closed_folder), opened = painted(open_folder),
                     doc = painted(document);
  switch (index) {
    case 0:
      return QIcon();
    case 1:
      return closed;
    case 2:
      return opened;
    default:
      return doc;
  }
}

QIcon button_picture(const std::string& name) {
  if (name.empty()) return QIcon();
  // The host's stock names end in "!"; the project draws the few its windows use. "Custom050!"
  // is the folder of the upgrade windows' browse buttons.
  if (name == "Open!" || name == "Custom050!") return tree_picture(2);
  // Any other picture shows as a document rather than as a blank button.
  return tree_picture(3);
}

QIcon window_picture(const std::string& name) {
  static const QIcon app = painted(application);
  return name == "AppIcon!" ? app : QIcon();
}

}  // namespace ui::qt
