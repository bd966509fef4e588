/*
 * A check box whose value stays within vbUnchecked..vbGrayed. The property setter parses text into
 * a number, and user clicks toggle the box and fire on_click.
 */
#include "com/forms/check_box.h"

#include "com/error.h"

namespace com {

CheckBox::CheckBox(std::string name) : Control(std::move(name), "checkbox") {
  register_property(
      "value", [this] { return std::to_string(value_); },
      [this](const std::string& v) { set_value(Variant(v).ToLong()); });
}

void CheckBox::set_value(int value) {
  // An out-of-range value raises 380 before anything changes.
  if (value < vbUnchecked || value > vbGrayed) throw ComError(380, "Invalid property value");
  if (value == value_) return;
  value_ = value;
  changed("value");
}

// Only vbChecked maps to unchecked, so a grayed box becomes checked when clicked.
void CheckBox::ClickByUser() { SetValueByUser(value_ == vbChecked ? vbUnchecked : vbChecked); }

void CheckBox::SetValueByUser(int value) {
  if (!TakeFocusByUser()) return;
  if (value == value_) return;
  set_value(value);
  Fire(on_click);
}

}  // namespace com
