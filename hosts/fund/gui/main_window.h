#pragma once
// w_main on screen: a main window whose menu opens the library's window classes by name, with
// w_main's own controls (the period and region labels) as its body. Every other open window of
// the runtime gets a top-level view of its own, owned by the main window as the host's frame owns
// its windows: it opens over the main window's body, stays above it and moves with it. Closing
// w_main ends the program.
#include <QMainWindow>
#include <map>
#include <string>

#include "pb/window.h"
#include "ui/qt/window_view.h"

namespace fundhost::gui {

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(pb::Window& w_main);

  // After every user event: posted events run, windows opened since get their views.
  void after_event();
  // The runtime closed w: its view goes; w_main takes every other window and the program with it.
  void window_closed(const pb::Window& w);
  // Opens a class, or brings its open window to the front, as the host's menu does.
  void open_class(const std::string& class_name);
  ui::qt::WindowView* view_of(const pb::Window& w) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void hook(ui::qt::WindowView& view, pb::Window& w);
  // A centred window over the body above the labels; another at its offset from the body's corner.
  void place(ui::qt::WindowView& view, const pb::Window& w);

  pb::Window& main_;
  ui::qt::WindowView* main_view_;
  std::map<const pb::Window*, ui::qt::WindowView*> views_;
};

}  // namespace fundhost::gui
