#include "com/qt/form_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <cstdlib>

#include "com/qt/twips.h"
#include "com/qt/views.h"
#include "ui/message_box.h"
#include "ui/qt/keys.h"

namespace com::qt {
namespace {

com::Control* form_control(ui::qt::ControlView& view) {
  return dynamic_cast<com::Control*>(&view.control());
}

// Whether the form hears a focus change: what the user does, and the first control a window
// gives the focus to as it opens. Focus coming back after a message box is not news: the form
// has said where it wants it.
bool by_user(Qt::FocusReason reason, bool form_has_focus) {
  return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
         reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason ||
         (reason == Qt::ActiveWindowFocusReason && !form_has_focus);
}

}  // namespace

FormView::FormView(Form& form, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), form_(&form) {
  setObjectName(QString::fromStdString(form.name()));
  for (const auto& control : form.controls()) {
    views_.push_back(make_form_control_view(dynamic_cast<com::Control&>(*control), this, *this));
    ui::qt::ControlView* view = views_.back().get();
    view->widget()->installEventFilter(this);
    control->on_changed = [this, view](const ui::Control&, const std::string& property) {
      view->sync(property);
      if (property == "rect" || property == "visible" || property == "tooltip") place(*view);
    };
  }
  // Holders exist now: every control moves into its frame or tab page.
  for (const auto& view : views_) place(*view);
  setFixedSize(twips_size(form.rect()));
  setWindowTitle(QString::fromStdString(form.title()));
  if (form.centered() && isWindow()) {
    if (QScreen* screen = QApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
}

FormView::~FormView() { detach(); }

void FormView::detach() {
  if (!form_) return;
  for (const auto& view : views_) view->control().on_changed = nullptr;
  form_ = nullptr;
}

ui::qt::ControlView* FormView::view(const std::string& control_name) const {
  for (const auto& v : views_)
    if (v->control().name() == control_name) return v.get();
  return nullptr;
}

ui::qt::ControlView* FormView::view_of(const QWidget* widget) const {
  for (const auto& v : views_)
    if (v->widget() == widget) return v.get();
  return nullptr;
}

void FormView::place(ui::qt::ControlView& view) {
  com::Control* control = form_control(view);
  QWidget* parent = this;
  if (control && !control->container().empty()) {
    // "NAME(N)" is page N of the tab control NAME; anything else names a frame.
    std::string holder = control->container();
    int tab = -1;
    if (holder.back() == ')') {
      std::size_t open = holder.rfind('(');
      if (open != std::string::npos && open + 2 < holder.size()) {
        tab = std::atoi(holder.c_str() + open + 1);
        holder.resize(open);
      }
    }
    // Option groups may name a container no control stands for: they sit on the form.
    if (auto* h = dynamic_cast<Holder*>(this->view(holder))) parent = h->content(tab);
  }
  QWidget* widget = view.widget();
  if (widget->parentWidget() != parent) widget->setParent(parent);
  widget->setGeometry(twips_rect(view.control().rect()));
  widget->setHidden(!view.control().visible());
  if (control) widget->setToolTip(QString::fromStdString(control->tool_tip()));
}

QPixmap FormView::snapshot() {
  ensurePolished();
  for (QWidget* child : findChildren<QWidget*>()) child->ensurePolished();
  return grab();
}

void FormView::user_event(const std::function<void()>& user_action) {
  if (!form_ || !form_->loaded()) return;
  com::Control* before = form_->active_control();
  try {
    user_action();
  } catch (const std::exception& e) {
    // An error no handler trapped: the form stays, as the suite's own host keeps running.
    ui::message_box(form_->title(), e.what(), ui::Icon::Stop);
  }
  // The form's code moved the focus (a check sends it back to its box): the keyboard follows.
  if (form_ && form_->loaded() && form_->active_control() != before) follow_active_control();
  if (after_event) {
    auto hook = after_event;  // the hook may end the form's loop and clear its hooks
    hook();
  }
}

void FormView::commit_pending_edit() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !form_) return;
  for (const auto& v : views_) {
    if (v->widget() == focus || v->widget()->isAncestorOf(focus)) {
      v->commit();
      return;
    }
  }
}

void FormView::follow_active_control() {
  com::Control* active = form_->active_control();
  if (!active) return;
  ui::qt::ControlView* v = view(active->name());
  if (!v) return;
  QWidget* widget = v->widget();
  if (widget->isVisibleTo(this) && !widget->hasFocus()) widget->setFocus(Qt::OtherFocusReason);
}

void FormView::key_down(int code, int shift) {
  commit_pending_edit();
  user_event([this, code, shift] { form_->KeyDownByUser(code, shift); });
}

void FormView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (form_ && form_->loaded()) follow_active_control();
}

void FormView::keyPressEvent(QKeyEvent* event) {
  int code = ui::qt::host_key_code(*event);
  if (!form_ || code == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  key_down(code, ui::qt::host_key_flags(*event));
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
  if (!form_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    // Function keys belong to the form (its key preview), whichever control has the focus.
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
      key_down(ui::qt::host_key_code(*key), ui::qt::host_key_flags(*key));
      return true;
    }
  } else if (event->type() == QEvent::FocusIn && by_user(static_cast<QFocusEvent*>(event)->reason(),
                                                         form_->active_control() != nullptr)) {
    // The user moved the focus: the form hears it once the widget's own events are through, so
    // that a click still reaches the control when no check holds the focus back.
    ui::qt::ControlView* v = view_of(static_cast<QWidget*>(watched));
    if (v) {
      std::string name = v->control().name();
      QWidget* widget = v->widget();
      QTimer::singleShot(0, this, [this, name, widget] {
        // The focus moved on meanwhile (a click that a check sent back): nothing to tell.
        if (!form_ || !form_->loaded() || !widget->hasFocus()) return;
        com::Control* control = form_->Find(name);
        if (!control || control == form_->active_control() || !control->CanFocus()) return;
        user_event([this, control] { form_->SetFocusByUser(control); });
        // Refused (a Validate, or a LostFocus that kept it): the focus goes back.
        if (form_ && form_->loaded() && form_->active_control() != control) follow_active_control();
      });
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FormView::closeEvent(QCloseEvent* event) {
  if (!form_ || !form_->loaded()) {
    QWidget::closeEvent(event);
    return;
  }
  // The form decides: its QueryUnload may keep it open.
  event->ignore();
  commit_pending_edit();
  user_event([this] { form_->CloseByUser(); });
}

}  // namespace com::qt
