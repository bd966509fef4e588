/*
 * Defines a command button, a label and a frame on top of Control. Each setter notifies only on an
 * actual change, and a user click reaches on_click only once the button has taken focus.
 */
#include "com/forms/buttons.h"

namespace com {

CommandButton::CommandButton(std::string name, std::string kind)
    : Control(std::move(name), std::move(kind)) {}

void CommandButton::ClickByUser() {
  // A disabled or hidden button, or a validation that keeps focus elsewhere, drops the click.
  if (!TakeFocusByUser()) return;
  Fire(on_click);
}

Label::Label(std::string name) : Control(std::move(name), "label") {
  register_property(
      "autosize", [this] { return ui::bool_text(autosize_); }, nullptr, false);
}

void Label::set_autosize(bool autosize) {
  if (autosize == autosize_) return;
  autosize_ = autosize;
  changed("autosize");
}

Frame::Frame(std::string name) : Control(std::move(name), "frame") {
  // Read-only property text: "1" when the border is shown, "0" otherwise.
  register_property(
      "borderstyle", [this] { return border_ ? "1" : "0"; }, nullptr, false);
}

void Frame::set_border(bool border) {
  if (border == border_) return;
  border_ = border;
  changed("borderstyle");
}

}  // namespace com
