/*
 * Base for form controls. It adds tag, tooltip and read-only container properties to ui::Control,
 * and provides the focus gate that user actions pass through before they fire events.
 */
#include "com/forms/control.h"

#include "com/forms/form.h"

namespace com {

Control::Control(std::string name, std::string kind)
    : ui::Control(std::move(name), std::move(kind)) {
  // These text properties route writes through the setters, so a write notifies only when the text
  // changes.
  register_property(
      "tag", [this] { return tag_; }, [this](const std::string& v) { set_tag(v); }, false);
  register_property(
      "tooltip", [this] { return tool_tip_; }, [this](const std::string& v) { set_tool_tip(v); },
      false);
  register_property(
      "container", [this] { return container_; }, nullptr, false);
}

void Control::set_tag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  changed("tag");
}

void Control::set_tool_tip(std::string text) {
  if (text == tool_tip_) return;
  tool_tip_ = std::move(text);
  changed("tooltip");
}

bool Control::TakeFocusByUser() {
  if (!enabled() || !visible()) return false;
  // Without a form, or on a control that cannot hold focus, the action goes ahead and focus does
  // not move.
  if (!form_ || !focusable()) return true;
  // A LostFocus handler that sends the focus back (a failed check) also swallows the action.
  return form_->SetFocusByUser(this) && form_->active_control() == this;
}

}  // namespace com
