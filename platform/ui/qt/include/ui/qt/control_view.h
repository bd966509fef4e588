#pragma once
// One Qt widget per control of the model. A view echoes every model change into its widget
// silently, and turns what the user does into exactly the model call a user action makes
// (click_by_user, type_by_user, choose_by_user...), never the other way round.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "ui/control.h"

namespace ui::qt {

// What a view needs from the window that holds it.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // Runs a model call that a user action raised, then the host's work after an event (posted
  // events, windows opened or closed). Nothing runs once the model window has closed.
  virtual void user_event(const std::function<void()>& user_action) = 0;
  // Hands the text of an edit that still has the focus to the model first, as leaving it would:
  // a click on a button or a mnemonic must see what was typed.
  virtual void commit_pending_edit() = 0;
};

class ControlView {
 public:
  ControlView(Control& control, QWidget* widget, EventSink& sink);
  virtual ~ControlView() = default;
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;

  Control& control() const { return control_; }
  QWidget* widget() const { return widget_; }

  // Shows the model's state of one property (or everything, for "") in the widget.
  void sync(const std::string& property);
  // Text typed into the widget but not yet given to the model; nothing for most controls.
  virtual void commit() {}

 protected:
  // The view's own properties; called for every change, after the common ones are shown.
  virtual void sync_own(const std::string& /*property*/) {}
  EventSink& sink() const { return sink_; }
  // The receiver of the view's connections: they end with the view, even while its widget still
  // exists (a widget losing the focus as it dies must not reach a view that is gone).
  QObject* context() { return &context_; }

 private:
  void apply_font_and_colours();

  QObject context_;
  Control& control_;
  QWidget* widget_;
  EventSink& sink_;
};

// Views are made by control kind; a runtime with controls of its own registers its kinds (the 4GL
// runtime's data windows, later forms and property sheets) without the renderer knowing them.
using ViewFactory =
    std::function<std::unique_ptr<ControlView>(Control&, QWidget* parent, EventSink&)>;
void register_view(const std::string& kind, ViewFactory factory);
// A kind nobody registered shows as a framed label with its text, so a window still renders.
std::unique_ptr<ControlView> make_view(Control& control, QWidget* parent, EventSink& sink);

}  // namespace ui::qt
