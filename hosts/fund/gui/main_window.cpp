/*
 * Puts the runtime's windows on screen: the main window wraps w_main's view under a menu of window
 * classes, and after_event pumps the runtime and gives each open window that has no view yet a
 * top-level view of its own, recorded in views_. hook wires every view back to its model window,
 * so keys and close requests go to the model and each handled event ends in after_event. Closes
 * travel the other way: the caller routes the runtime's on_closed to window_closed, which drops
 * the view, or for w_main closes the rest and quits the event loop.
 */
#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <algorithm>

#include "pb/runtime.h"
#include "ui/message_box.h"
#include "ui/qt/scale.h"

namespace fundhost::gui {
namespace {

// The window classes of the library, as the menu lists them.
struct MenuEntry {
  const char* class_name;
  const char* title;
};
const MenuEntry kClasses[] = {
    {"w_syspro", "系统参数设置"},
    {"w_first_month", "帐务初始化"},
    {"w_jkcpset", "借款产品设置"},
    {"w_kemu", "会计科目设置"},
    {"w_qybm", "区域编码"},
    {"w_xmlb", "项目编码"},
    {"w_xmqxz", "区域查询"},
    {"w_xmqbg", "区域变更"},
    {"w_datafile", "生成数据库升级文件"},
    {"w_redata", "数据库升级"},
};

}  // namespace

MainWindow::MainWindow(pb::Window& w_main)
    : main_(w_main), main_view_(new ui::qt::WindowView(w_main, this)) {
  setWindowTitle(QString::fromStdString(w_main.title()));
  setCentralWidget(main_view_);
  hook(*main_view_, w_main);

  pb::Runtime& rt = pb::Runtime::instance();
  QMenu* menu = menuBar()->addMenu("系统设置(&S)");
  for (const MenuEntry& e : kClasses) {
    QAction* action = menu->addAction(QString::fromUtf8(e.title));
    action->setObjectName(e.class_name);
    action->setToolTip(e.class_name);
    // A library built without the class leaves its entry greyed.
    action->setEnabled(rt.has_class(e.class_name));
    std::string name = e.class_name;
    connect(action, &QAction::triggered, this, [this, name] { open_class(name); });
  }
  menu->addSeparator();
  QAction* exit = menu->addAction("退出(&X)");
  connect(exit, &QAction::triggered, this, [this] {
    main_.close();
    after_event();
  });
  // Adds the menu bar's height so the body keeps the size of w_main's view.
  resize(main_view_->size().width(), main_view_->size().height() + menuBar()->sizeHint().height());
}

void MainWindow::hook(ui::qt::WindowView& view, pb::Window& w) {
  view.after_event = [this] { after_event(); };
  view.on_key = [&w](int key, int flags) { w.key(key, flags); };
  view.on_close_request = [this, &w] {
    w.close();
    after_event();
  };
}

ui::qt::WindowView* MainWindow::view_of(const pb::Window& w) const {
  if (&w == &main_) return main_view_;
  auto it = views_.find(&w);
  return it == views_.end() ? nullptr : it->second;
}

void MainWindow::open_class(const std::string& class_name) {
  pb::Runtime& rt = pb::Runtime::instance();
  // One window per class: an open one is brought forward instead of opened twice.
  if (pb::Window* open = rt.find_open(class_name)) {
    if (ui::qt::WindowView* view = view_of(*open)) {
      view->show();
      view->raise();
      view->activateWindow();
    }
    return;
  }
  // A failed open is shown as a message; after_event still runs, so any window opened before the
  // throw gets its view.
  try {
    rt.open(class_name);
  } catch (const std::exception& e) {
    ui::message_box("系统错误", e.what(), ui::Icon::Stop);
  }
  after_event();
}

void MainWindow::after_event() {
  pb::Runtime& rt = pb::Runtime::instance();
  rt.pump();
  // Views are made here rather than in open_class, so windows a script opens get views too.
  for (pb::Window* w : rt.open_windows()) {
    if (w == &main_ || views_.count(w)) continue;
    auto* view = new ui::qt::WindowView(*w, this, Qt::Window);
    hook(*view, *w);
    views_[w] = view;
    place(*view, *w);
    view->show();
  }
  for (const auto& [w, view] : views_) view->sync_window();
  // window() is null once the view is detached, so the title is not read from a closed w_main.
  if (main_view_->window()) setWindowTitle(QString::fromStdString(main_.title()));
}

void MainWindow::place(ui::qt::WindowView& view, const pb::Window& w) {
  // The body is the main view in screen coordinates, cut off just above the higher of the two
  // labels: with the top at 100 and a label at y 600, the bottom becomes 699.
  QRect body(main_view_->mapToGlobal(QPoint(0, 0)), main_view_->size());
  for (const char* label : {"kjqj", "dqqy"}) {
    if (ui::qt::ControlView* v = main_view_->view(label))
      body.setBottom(std::min(body.bottom(), body.top() + v->widget()->y() - 1));
  }
  QPoint at = w.centered() ? body.center() - QPoint(view.width() / 2, view.height() / 2)
                           : body.topLeft() + ui::qt::to_pixels(w.rect()).topLeft();
  // The frame's title bar must stay reachable.
  at.setX(std::max(at.x(), body.left()));
  at.setY(std::max(at.y(), body.top()));
  view.move(at);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (!isVisible()) return;
  // Moving the main window shifts each child view by the same delta, so they keep their offsets;
  // moves made before it is shown are ignored.
  const QPoint delta = event->pos() - event->oldPos();
  if (delta.isNull()) return;
  for (const auto& [w, view] : views_) view->move(view->pos() + delta);
}

void MainWindow::window_closed(const pb::Window& w) {
  if (&w == &main_) {
    main_view_->detach();
    // The host's main window takes every other window with it, then the program ends.
    for (pb::Window* other : pb::Runtime::instance().open_windows()) other->close();
    QApplication::quit();
    return;
  }
  auto it = views_.find(&w);
  if (it == views_.end()) return;
  ui::qt::WindowView* view = it->second;
  // Erased before detaching, so a second report of the same close finds no entry and returns.
  views_.erase(it);
  view->detach();
  view->hide();
  // The view may be the one whose control raised the event that closed it.
  view->deleteLater();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // After w_main has closed and its view is detached the close is accepted; until then it is
  // routed through the model, whose close reaches window_closed and ends the program.
  if (!main_view_->window()) {
    event->accept();
    return;
  }
  event->ignore();
  main_.close();
  after_event();
}

}  // namespace fundhost::gui
