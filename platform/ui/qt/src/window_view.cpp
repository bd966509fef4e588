#include "ui/qt/window_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ui/button.h"
#include "ui/message_box.h"
#include "ui/qt/keys.h"
#include "ui/qt/pictures.h"
#include "ui/qt/scale.h"
#include "ui/qt/style.h"

namespace ui::qt {

WindowView::WindowView(Window& window, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), window_(&window) {
  setObjectName(QString::fromStdString(window.name()));
  // The window's colour first: the controls start from its palette.
  if (QColor back = to_qcolor(window.back_color()); back.isValid()) {
    QPalette p = palette();
    p.setColor(QPalette::Window, back);
    setPalette(p);
    setAutoFillBackground(true);
  }
  for (const auto& control : window.controls()) {
    views_.push_back(make_view(*control, this, *this));
    ControlView* view = views_.back().get();
    view->widget()->installEventFilter(this);
    control->on_changed = [this, view](const Control&, const std::string& property) {
      view->sync(property);
      if (property == "taborder") apply_tab_order();
    };
  }
  // A group box frames the controls inside it, so it lies beneath them whatever the creation order.
  for (const auto& view : views_)
    if (view->control().kind() == "groupbox") view->widget()->lower();
  apply_tab_order();
  resize(size_in_pixels(window.rect()));
  if (QIcon icon = window_picture(window.icon()); !icon.isNull()) setWindowIcon(icon);
  if (window.centered() && isWindow()) {
    if (QScreen* screen = QApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  } else if (isWindow()) {
    // The host places a window relative to the frame that opened it.
    QPoint origin = parent ? parent->geometry().topLeft() : QPoint();
    move(origin + to_pixels(window.rect()).topLeft());
  }
  sync_window();
}

WindowView::~WindowView() { detach(); }

void WindowView::detach() {
  if (!window_) return;
  for (const auto& view : views_) view->control().on_changed = nullptr;
  window_ = nullptr;
}

void WindowView::sync_window() {
  if (!window_) return;
  setWindowTitle(QString::fromStdString(window_->title()));
}

ControlView* WindowView::view(const std::string& control_name) const {
  for (const auto& v : views_)
    if (v->widget()->objectName().toStdString() == control_name) return v.get();
  return nullptr;
}

QPixmap WindowView::snapshot() {
  ensurePolished();
  for (QWidget* child : findChildren<QWidget*>()) child->ensurePolished();
  return grab();
}

void WindowView::user_event(const std::function<void()>& user_action) {
  if (!window_) return;
  try {
    user_action();
  } catch (const std::exception& e) {
    // A fault in a window's script must not take the program down with it.
    message_box("系统错误", e.what(), Icon::Stop);
  }
  if (after_event) {
    auto hook = after_event;  // the hook may close this window and clear its hooks
    hook();
  }
}

void WindowView::commit_pending_edit() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !window_) return;
  for (const auto& v : views_) {
    if (v->widget() == focus || v->widget()->isAncestorOf(focus)) {
      v->commit();
      return;
    }
  }
}

void WindowView::apply_tab_order() {
  std::vector<ControlView*> order;
  for (const auto& v : views_) {
    QWidget* w = v->widget();
    if (w->focusPolicy() == Qt::NoFocus) continue;
    // Tab order 0 leaves a control out of the tab sequence; a click still reaches it.
    w->setFocusPolicy(v->control().tab_order() > 0 ? Qt::StrongFocus : Qt::ClickFocus);
    if (v->control().tab_order() > 0) order.push_back(v.get());
  }
  std::stable_sort(order.begin(), order.end(), [](const ControlView* a, const ControlView* b) {
    return a->control().tab_order() < b->control().tab_order();
  });
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1]->widget(), order[i]->widget());
  first_in_tab_order_ = order.empty() ? nullptr : order.front()->widget();
}

void WindowView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window opens with the focus on the first control of its tab order.
  if (!shown_before_ && first_in_tab_order_) first_in_tab_order_->setFocus(Qt::OtherFocusReason);
  shown_before_ = true;
}

bool WindowView::click_button(bool default_button) {
  for (const auto& v : views_) {
    auto* button = dynamic_cast<Button*>(&v->control());
    if (!button || !(default_button ? button->is_default() : button->is_cancel())) continue;
    auto* push = qobject_cast<QPushButton*>(v->widget());
    if (!push || !push->isEnabled() || push->isHidden()) return false;
    push->click();
    return true;
  }
  return false;
}

void WindowView::keyPressEvent(QKeyEvent* event) {
  if (!window_) return;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && click_button(true))
    return;
  if (event->key() == Qt::Key_Escape && click_button(false)) return;
  int code = host_key_code(*event), flags = host_key_flags(*event);
  if (code == 0 || !on_key) {
    QWidget::keyPressEvent(event);
    return;
  }
  user_event([this, code, flags] { on_key(code, flags); });
}

bool WindowView::eventFilter(QObject* watched, QEvent* event) {
  // Function keys mean nothing to the controls; they are the window's, whichever control has
  // the focus.
  if (event->type() == QEvent::KeyPress && window_ && on_key) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
      int code = host_key_code(*key), flags = host_key_flags(*key);
      user_event([this, code, flags] { on_key(code, flags); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void WindowView::closeEvent(QCloseEvent* event) {
  if (window_ && on_close_request) {
    // The model decides: the host closes the window, which detaches and removes this view.
    event->ignore();
    auto hook = on_close_request;
    hook();
    return;
  }
  QWidget::closeEvent(event);
}

}  // namespace ui::qt
