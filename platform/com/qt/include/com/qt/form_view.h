#pragma once
// A form on screen: one view per control, each inside the frame or tab page that holds it,
// placed in twips; keys go to the form's KeyDown (function keys, Enter, Esc), the close box to
// its QueryUnload, and the keyboard focus follows the form's active control.
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/forms/form.h"
#include "ui/qt/control_view.h"

namespace com::qt {

class FormView : public QWidget, private ui::qt::EventSink {
 public:
  explicit FormView(Form& form, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~FormView() override;

  // Null once the form has gone.
  Form* form() const { return form_; }
  // Stop observing the form; the widgets stay until the view is deleted.
  void detach();
  ui::qt::ControlView* view(const std::string& control_name) const;
  // The form as it looks now, laid out and polished, even when it was never shown.
  QPixmap snapshot();

  // Runs after every event a user action raised (the form may have unloaded by then).
  std::function<void()> after_event;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void user_event(const std::function<void()>& user_action) override;
  void commit_pending_edit() override;
  void place(ui::qt::ControlView& view);
  void key_down(int code, int shift);
  // The widget with the keyboard focus is the form's active control's.
  void follow_active_control();
  ui::qt::ControlView* view_of(const QWidget* widget) const;

  Form* form_;
  std::vector<std::unique_ptr<ui::qt::ControlView>> views_;
  bool in_event_ = false;
};

}  // namespace com::qt
