#pragma once
// A control on a form: the toolkit-neutral control plus what the automation runtime's controls
// share (tag, tool tip, the frame or tab holding it, focus and the events Click, Change, GotFocus,
// LostFocus, Validate, KeyDown, KeyPress). Setters never raise events; the *ByUser members act as
// a user does.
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
  const std::string& tool_tip() const { return tool_tip_; }
  void set_tool_tip(std::string text);
  // The frame or tab page the control sits in: a frame's name, or "TABS(N)" for page N of the
  // tab control TABS; empty for the form itself. Its rect is in twips from the top-left corner
  // of that frame, of the tab control (tab strip included), or of the form's client area. Option
  // buttons are exclusive per container.
  const std::string& container() const { return container_; }
  void set_container(std::string container) { container_ = std::move(container); }
  Form* form() const { return form_; }
  // Whether the control can hold the focus at all (labels and frames cannot).
  virtual bool focusable() const { return true; }
  bool CanFocus() const { return focusable() && enabled() && visible(); }

  std::function<void()> on_click;
  std::function<void()> on_change;
  std::function<void()> on_got_focus;
  std::function<void()> on_lost_focus;
  std::function<void(bool& cancel)> on_validate;
  // A handler that sets the code to 0 swallows the key.
  std::function<void(int& key_code, int shift)> on_key_down;
  std::function<void(int& key_ascii)> on_key_press;

  // What the control itself does with a key nobody swallowed; the form routes keys here.
  virtual void HandleKey(int /*key_code*/, int /*shift*/) {}
  virtual void HandleChar(int /*key_ascii*/) {}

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
  std::string tool_tip_;
  std::string container_;
};

}  // namespace com
