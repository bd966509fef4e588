/*
 * Option buttons act as a group per container. Setting one to true clears every other option
 * button on the same form with the same container(). A user choice takes focus, sets the value and
 * fires on_click.
 */
#include "com/forms/option_button.h"

#include "com/forms/form.h"

namespace com {

OptionButton::OptionButton(std::string name) : Control(std::move(name), "optionbutton") {
  register_property(
      "value", [this] { return ui::bool_text(value_); },
      [this](const std::string& v) { set_value(ui::parse_bool(v)); });
}

void OptionButton::set_value(bool value) {
  if (value == value_) return;
  value_ = value;
  changed("value");
  if (!value || !form()) return;
  for (const auto& c : form()->controls()) {
    auto* other = dynamic_cast<OptionButton*>(c.get());
    // The recursion stops at once, because each cleared button either is already false or is set
    // false, and a false value never walks the controls.
    if (other && other != this && other->container() == container()) other->set_value(false);
  }
}

void OptionButton::ChooseByUser() {
  if (!TakeFocusByUser()) return;
  set_value(true);
  Fire(on_click);
}

}  // namespace com
