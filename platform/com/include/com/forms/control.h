#pragma once
// A control on a form: the toolkit-neutral control plus what the automation runtime's controls
// share (tag, the frame or tab holding it, focus and the events Click, Change, GotFocus,
// LostFocus, Validate). Setters never raise events; the *ByUser members act as a user does.
#include <functional>
#include <string>

#include "ui/control.h"

namespace com {

class Form;

class Control : public ui::Control {
 public:
  Control(std::string name, std::string kind);

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  // The frame or tab page the control sits in; option buttons are exclusive per container.
  const std::string& container() const { return container_; }
  void set_container(std::string container) { container_ = std::move(container); }
  Form* form() const { return form_; }
  // Where the control is drawn and what its rect is measured from: the form (""), a frame, or
  // one tab of a tab control (holder_tab). Only renderers read it.
  const std::string& holder() const { return holder_; }
  int holder_tab() const { return holder_tab_; }
  void set_holder(std::string holder, int tab = -1) {
    holder_ = std::move(holder);
    holder_tab_ = tab;
  }
  // Whether the control can hold the focus at all (labels and frames cannot).
  virtual bool focusable() const { return true; }
  bool CanFocus() const { return focusable() && enabled() && visible(); }

  std::function<void()> on_click;
  std::function<void()> on_change;
  std::function<void()> on_got_focus;
  std::function<void()> on_lost_focus;
  std::function<void(bool& cancel)> on_validate;

 protected:
  // The focus moves here first, as a mouse click does; false when a Validate kept it away.
  bool TakeFocusByUser();
  void Fire(const std::function<void()>& event) {
    if (event) event();
  }

 private:
  friend class Form;
  Form* form_ = nullptr;
  std::string tag_;
  std::string container_;
  std::string holder_;
  int holder_tab_ = -1;
};

}  // namespace com
