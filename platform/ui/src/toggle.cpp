/*
 * Two-state controls. Toggle keeps the checked flag and reports real changes. CheckBox flips the
 * flag on each user click, while a RadioButton click only sets it and first asks
 * on_exclusive_check to clear the rest of its group.
 */
#include "ui/toggle.h"

namespace ui {

Toggle::Toggle(std::string name, std::string kind) : Control(std::move(name), std::move(kind)) {
  register_property(
      "checked", [this] { return bool_text(checked_); },
      [this](const std::string& v) { set_checked(parse_bool(v)); });
}

void Toggle::set_checked(bool checked) {
  if (checked_ == checked) return;
  checked_ = checked;
  changed("checked");
}

CheckBox::CheckBox(std::string name) : Toggle(std::move(name), "checkbox") {
  register_property(
      "lefttext", [this] { return bool_text(left_text_); }, nullptr, false);
}

void CheckBox::click_by_user() {
  set_checked(!checked());
  if (on_clicked) on_clicked();
}

RadioButton::RadioButton(std::string name, std::string group)
    : Toggle(std::move(name), "radiobutton"), group_(std::move(group)) {}

void RadioButton::set_checked(bool checked) {
  // The hook fires only on a move from unchecked to checked, and before this button's own flag
  // changes. Siblings are cleared and reported before "checked" is reported here.
  if (checked && !this->checked() && on_exclusive_check) on_exclusive_check(*this);
  Toggle::set_checked(checked);
}

void RadioButton::click_by_user() {
  set_checked(true);
  if (on_clicked) on_clicked();
}

}  // namespace ui
