/*
 * Registers a button's properties on top of the base control's. Each one is read-only and
 * unlisted, and its getter reads the button's own field at the moment it is called.
 */
#include "ui/button.h"

namespace ui {

Button::Button(std::string name, std::string kind) : Control(std::move(name), std::move(kind)) {
  register_property(
      "default", [this] { return bool_text(default_); }, nullptr, false);
  register_property(
      "cancel", [this] { return bool_text(cancel_); }, nullptr, false);
  register_property(
      "picture", [this] { return picture_; }, nullptr, false);
  register_property(
      "pointer", [this] { return pointer_; }, nullptr, false);
}

}  // namespace ui
