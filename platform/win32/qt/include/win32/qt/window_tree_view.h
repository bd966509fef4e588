#pragma once
// A window of the Windows stand-in on screen: a Qt widget per window of its tree, placed, sized,
// captioned, enabled and shown as the stand-in's state says. What a person does goes back as the
// stand-in's messages, posted to the window's thread as the platform queues input: BM_CLICK for
// buttons and check boxes, PSM_SETCURSEL for a sheet's tabs, WM_HELP for F1, the default or cancel
// button for Enter and Esc, WM_CLOSE for the close box. refresh() shows whatever changed since.
#include <QWidget>
#include <functional>
#include <map>

#include "win32/window.h"

namespace win32::qt {

class WindowTreeView : public QWidget {
 public:
  explicit WindowTreeView(HWND root, QWidget* parent = nullptr);
  ~WindowTreeView() override;

  HWND root() const { return root_; }
  // Brings every widget in line with its window: new windows get widgets, destroyed ones lose
  // them. False once the root window is gone.
  bool refresh();
  // The widget that stands for a window of the tree; null when it has none.
  QWidget* widget_of(HWND window) const;
  // Runs after each message a person's action posted.
  std::function<void()> after_input;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Node;
  void sync(HWND window, QWidget* parent_widget);
  QWidget* make_widget(HWND window, QWidget* parent_widget);
  void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The sheet that owns a tab control, a page or a button: the root when it is a sheet.
  HWND sheet() const;
  HWND find_button(const std::function<bool(HWND)>& match) const;

  HWND root_;
  std::map<HWND, QWidget*> widgets_;
};

// What a font of the stand-in ("MS Shell Dlg" 8) is on this machine.
QFont qt_font(HFONT font);

}  // namespace win32::qt
