#include "win32/qt/window_tree_view.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <set>

#include "win32/dialog.h"
#include "win32/prsht.h"

namespace win32::qt {
namespace {

// The edit notification carried in the high word of WM_COMMAND's wParam when a person changed the
// text.
constexpr WORD EN_CHANGE = 0x0300;
// The frame is laid two pixels higher than this, so the bar's bottom edge overlaps it.
constexpr int kTabBarHeight = 24;  // as the stand-in's sheet lays its pages out

DWORD style_of(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)); }

QString text_of(HWND window) { return QString::fromStdString(GetWindowText(window)); }

// A static text shows "&&" as "&" and drops the lone "&" of a mnemonic.
QString without_mnemonic(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    // A '&' with a character after it is skipped and that character kept: "&&Save" gives "&Save"
    // and "&Open" gives "Open"; a '&' at the very end stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The elevation shield, painted: a shield in the platform's four colours.
QIcon shield_icon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shield;
  shield.moveTo(8, 1);
  shield.lineTo(14, 3);
  shield.lineTo(14, 8);
  shield.cubicTo(14, 12, 11, 14, 8, 15);
  shield.cubicTo(5, 14, 2, 12, 2, 8);
  shield.lineTo(2, 3);
  shield.closeSubpath();
  // The clip keeps the four quadrant fills inside the outline; clipping is switched off before the
  // outline is stroked so the pen is not cut at the edge.
  p.setClipPath(shield);
  p.fillRect(0, 0, 8, 8, QColor(0x1f, 0x5f, 0xbf));
  p.fillRect(8, 0, 8, 8, QColor(0xf5, 0xc2, 0x1b));
  p.fillRect(0, 8, 8, 8, QColor(0xf5, 0xc2, 0x1b));
  p.fillRect(8, 8, 8, 8, QColor(0x1f, 0x5f, 0xbf));
  p.setClipping(false);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  p.drawPath(shield);
  return QIcon(pixmap);
}

// The stand-in's sheet tab control: a bar of page titles over a frame.
class TabControl : public QWidget {
 public:
  explicit TabControl(QWidget* parent)
      : QWidget(parent), bar_(new QTabBar(this)), frame_(new QFrame(this)) {
    frame_->setFrameShape(QFrame::StyledPanel);
    bar_->setDrawBase(false);
    // Raised so the bar draws over the top edge of the frame it overlaps.
    bar_->raise();
  }
  QTabBar* bar() const { return bar_; }

 protected:
  void resizeEvent(QResizeEvent*) override {
    bar_->setGeometry(0, 0, width(), kTabBarHeight);
    // With a height of 200 the frame runs from y 22 to 200 (height 178), tucked under the bar.
    frame_->setGeometry(0, kTabBarHeight - 2, width(), height() - kTabBarHeight + 2);
  }

 private:
  QTabBar* bar_;
  QFrame* frame_;
};

void show_background(HWND window, QWidget* widget) {
  // The window answers WM_CTLCOLORDLG with its background brush; with no brush or an unknown one
  // the widget keeps its palette.
  auto brush = static_cast<HBRUSH>(SendMessage(window, WM_CTLCOLORDLG, 0, 0));
  COLORREF colour = 0;
  if (brush == 0 || !GetBrushColor(brush, &colour)) return;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window,
                   QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

QFont qt_font(HFONT font) {
  std::string face;
  int points = 0;
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // An unknown font handle gives the system's general font unchanged.
  if (!GetFontInfo(font, &face, &points)) return f;
  // The platform's dialog face is drawn in the face it stands for, else in Arial's metric twin; an
  // installed face is itself.
  if (face == "MS Shell Dlg") {
    for (const char* family : {"Tahoma", "Liberation Sans"}) {
      if (QFontDatabase::hasFamily(family)) {
        f.setFamily(family);
        break;
      }
    }
  } else if (QFontDatabase::hasFamily(QString::fromStdString(face))) {
    f.setFamily(QString::fromStdString(face));
  }
  if (points > 0) f.setPointSize(points);
  if (face == "MS Shell Dlg") {
    // Dialog units are quarters of the dialog face's average Latin letter, and templates size
    // their texts by them: a face whose letters are wider on average would cut those texts.
    static const QString kLatin = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Four horizontal dialog units are one average letter, so after mapping, right is the pixel
    // width the templates expect of a letter.
    RECT unit{0, 0, 4, 0};
    MapDialogRect(&unit);
    // 52 is the number of letters in kLatin; the result is the face's average advance per letter.
    const double average = QFontMetricsF(f).horizontalAdvance(kLatin) / 52.0;
    // Only shrinks: with an expected width of 6 and an average of 6.5 at 8 points, the size
    // becomes 8 * 6 / 6.5, about 7.4 points.
    if (average > unit.right && f.pointSizeF() > 0)
      f.setPointSizeF(f.pointSizeF() * unit.right / average);
  }
  return f;
}

WindowTreeView::WindowTreeView(HWND root, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      root_(root) {
  // Builds the widgets at once, so widget_of answers right after construction.
  refresh();
}

WindowTreeView::~WindowTreeView() = default;

QWidget* WindowTreeView::widget_of(HWND window) const {
  auto it = widgets_.find(window);
  return it == widgets_.end() ? nullptr : it->second;
}

HWND WindowTreeView::sheet() const { return root_; }

bool WindowTreeView::refresh() {
  if (!IsWindow(root_)) return false;
  setWindowTitle(text_of(root_));
  RECT client;
  GetClientRect(root_, &client);
  // The root itself has no entry in widgets_; this widget stands for it, sized to its client area.
  setFixedSize(client.right, client.bottom);
  setFont(qt_font(static_cast<HFONT>(SendMessage(root_, WM_GETFONT, 0, 0))));
  show_background(root_, this);
  std::set<HWND> alive;
  std::function<void(HWND, QWidget*)> walk = [&](HWND window, QWidget* parent_widget) {
    alive.insert(window);
    sync(window, parent_widget);
    for (HWND child : GetChildren(window)) walk(child, widgets_[window]);
  };
  for (HWND child : GetChildren(root_)) walk(child, this);
  // Any handle not reached in this walk is no longer in the tree; its widget is deleted and its
  // entry dropped.
  for (auto it = widgets_.begin(); it != widgets_.end();) {
    if (alive.count(it->first) == 0) {
      delete it->second;
      it = widgets_.erase(it);
    } else {
      ++it;
    }
  }
  return true;
}

QWidget* WindowTreeView::make_widget(HWND window, QWidget* parent_widget) {
  const std::string kind = GetClassName(window);
  const DWORD type = style_of(window) & BS_TYPEMASK;
  if (kind == "BUTTON" && type == BS_GROUPBOX) return new QGroupBox(parent_widget);
  // These button types become check boxes; every other button type besides a group box becomes a
  // push button.
  if (kind == "BUTTON" && (type == BS_AUTOCHECKBOX || type == 0x2 || type == 0x5 || type == 0x6)) {
    auto* box = new QCheckBox(parent_widget);
    connect(box, &QCheckBox::clicked, this, [this, window] { post(window, BM_CLICK, 0, 0); });
    return box;
  }
  if (kind == "BUTTON") {
    auto* push = new QPushButton(parent_widget);
    push->setAutoDefault(false);
    connect(push, &QPushButton::clicked, this, [this, window] { post(window, BM_CLICK, 0, 0); });
    return push;
  }
  if (kind == "STATIC") {
    auto* label = new QLabel(parent_widget);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
  }
  if (kind == "EDIT") {
    auto* line = new QLineEdit(parent_widget);
    // editingFinished comes on Enter or loss of focus; unchanged text sends nothing, otherwise the
    // window takes the text and its parent hears EN_CHANGE with the control's ID in the low word
    // and its handle as lParam.
    connect(line, &QLineEdit::editingFinished, this, [this, window, line] {
      std::string typed = line->text().toStdString();
      if (typed == GetWindowText(window)) return;
      SetWindowText(window, typed);
      post(GetParent(window), WM_COMMAND,
           MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), EN_CHANGE),
           static_cast<LPARAM>(window));
    });
    return line;
  }
  if (kind == "SysTabControl32") {
    auto* tabs = new TabControl(parent_widget);
    connect(tabs->bar(), &QTabBar::tabBarClicked, this, [this](int index) {
      // Qt reports -1 for a click that hits no tab.
      if (index >= 0) post(sheet(), PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    });
    return tabs;
  }
  return new QWidget(parent_widget);
}

void WindowTreeView::sync(HWND window, QWidget* parent_widget) {
  // The reference puts a null entry in the map on first sight, which make_widget then fills.
  QWidget*& widget = widgets_[window];
  if (!widget) {
    widget = make_widget(window, parent_widget);
    // The control's ID becomes the object name, so widgets can be found by ID.
    widget->setObjectName(QString::number(GetDlgCtrlID(window)));
  }
  if (widget->parentWidget() != parent_widget) widget->setParent(parent_widget);
  RECT rect;
  GetWindowRect(window, &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  // Screen corners are mapped into the parent's client area: a rectangle (110,60)-(185,83) under a
  // parent whose client area starts at (100,50) becomes the geometry (10,10,75,23).
  MapWindowPoints(0, GetParent(window), corners, 2);
  widget->setGeometry(corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                      corners[1].y - corners[0].y);
  widget->setFont(qt_font(static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0))));
  widget->setEnabled(IsWindowEnabled(window));
  widget->setVisible(IsWindowVisible(window));
  const QString text = text_of(window);
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    // The box's signals are blocked while its text and check state are copied from the window, so
    // the copy is not taken for input.
    QSignalBlocker quiet(box);
    box->setText(text);
    box->setChecked(SendMessage(window, BM_GETCHECK, 0, 0) == BST_CHECKED);
  } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
    push->setText(text);
    push->setDefault((style_of(window) & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    push->setIcon(SendMessage(window, BCM_GETSHIELD, 0, 0) ? shield_icon() : QIcon());
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(text);
    group->lower();  // it frames the controls drawn over it
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(without_mnemonic(text));
  } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    // Text is not written into a focused edit, so a person's typing is not replaced before
    // editingFinished hands it over.
    if (!line->hasFocus() && line->text() != text) line->setText(text);
  } else if (auto* tabs = dynamic_cast<TabControl*>(widget)) {
    QTabBar* bar = tabs->bar();
    // Blocked so that rebuilding the tabs and setting the current one emit nothing.
    QSignalBlocker quiet(bar);
    auto count = static_cast<int>(SendMessage(sheet(), PSM_GETPAGECOUNT, 0, 0));
    while (bar->count() > count) bar->removeTab(bar->count() - 1);
    for (int i = 0; i < count; ++i) {
      std::string title;
      // The sheet writes the title into the std::string whose address goes in lParam.
      SendMessage(sheet(), PSM_GETPAGETITLE, static_cast<WPARAM>(i),
                  reinterpret_cast<LPARAM>(&title));
      if (i >= bar->count()) bar->addTab(QString());
      bar->setTabText(i, QString::fromStdString(title));
    }
    auto page = static_cast<HWND>(SendMessage(sheet(), PSM_GETCURRENTPAGEHWND, 0, 0));
    auto current =
        static_cast<int>(SendMessage(sheet(), PSM_HWNDTOINDEX, static_cast<WPARAM>(page), 0));
    // A negative index means no current page; the bar keeps its selection.
    if (current >= 0) bar->setCurrentIndex(current);
    tabs->lower();  // the pages lie over its frame
  } else if (GetClassName(window) == "#32770") {
    // Windows of the dialog class show their own background brush, as the root does.
    show_background(window, widget);
  }
}

void WindowTreeView::post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessage(window, message, wParam, lParam);
  if (after_input) {
    // A copy runs, so the hook may replace after_input while it runs without destroying the
    // function being called.
    auto hook = after_input;
    hook();
  }
}

HWND WindowTreeView::find_button(const std::function<bool(HWND)>& match) const {
  // Depth first in creation order; a hidden window is skipped together with everything below it,
  // and the first visible, enabled button that matches wins.
  std::function<HWND(HWND)> search = [&](HWND parent) -> HWND {
    for (HWND child : GetChildren(parent)) {
      if (!IsWindowVisible(child)) continue;
      if (GetClassName(child) == "BUTTON" && IsWindowEnabled(child) && match(child)) return child;
      if (HWND found = search(child)) return found;
    }
    return 0;
  };
  return search(root_);
}

void WindowTreeView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F1: {
      // Help starts at the current page, the window that has the focus there.
      auto page = static_cast<HWND>(SendMessage(root_, PSM_GETCURRENTPAGEHWND, 0, 0));
      post(page != 0 ? page : root_, WM_HELP, 0, 0);
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Without a matching default button, Enter falls through to Qt's own handling.
      if (HWND button =
              find_button([](HWND b) { return (style_of(b) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; })) {
        post(button, BM_CLICK, 0, 0);
        return;
      }
      break;
    case Qt::Key_Escape:
      // Esc always asks the root for Cancel, as a click on a button with ID IDCANCEL would.
      post(root_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void WindowTreeView::closeEvent(QCloseEvent* event) {
  // The window decides: a sheet closes as with Cancel once its loop takes the message.
  event->ignore();
  // Ignoring the event keeps the widget open; only a destroyed root, seen at the next refresh,
  // ends the view.
  if (IsWindow(root_)) post(root_, WM_CLOSE, 0, 0);
}

}  // namespace win32::qt
