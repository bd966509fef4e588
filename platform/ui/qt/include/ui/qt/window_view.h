#pragma once
// A model window rendered as a Qt widget: its title, its size in pixels and one view per control,
// in creation order, with the tab order, default and cancel buttons of the model.
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/qt/control_view.h"
#include "ui/window.h"

namespace ui::qt {

class WindowView : public QWidget, private EventSink {
 public:
  // Without a parent, or with Qt::Window, the view is a top-level window; with a parent alone it
  // is a widget inside that parent (a main window's central widget).
  explicit WindowView(Window& window, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~WindowView() override;

  // Null once the model window has gone.
  Window* window() const { return window_; }
  // The model window closed: stop observing it and raise nothing more. The widgets stay until
  // the view is deleted.
  void detach();
  // Title and size, which the model does not announce.
  void sync_window();
  ControlView* view(const std::string& control_name) const;
  // The window as it looks now, laid out and polished, even when it was never shown.
  QPixmap snapshot();

  // Runs after every model event that a user action raised.
  std::function<void()> after_event;
  // The window's key event: host key code and flags.
  std::function<void(int key, int flags)> on_key;
  // The user closes the window from its frame; the host decides what closing means.
  std::function<void()> on_close_request;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void user_event(const std::function<void()>& user_action) override;
  void commit_pending_edit() override;
  void apply_tab_order();
  bool click_button(bool default_button);

  Window* window_;
  std::vector<std::unique_ptr<ControlView>> views_;
  QWidget* first_in_tab_order_ = nullptr;
  bool shown_before_ = false;
};

}  // namespace ui::qt
