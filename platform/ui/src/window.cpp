/*
 * A window owns its controls uniquely and rejects a second control with an existing name. Adopting
 * a radio button wires its exclusive-check hook to uncheck every other radio button of the same
 * group in this window. Radio buttons of other windows are not affected.
 */
#include "ui/window.h"

#include <stdexcept>

#include "ui/toggle.h"

namespace ui {

Control* Window::find(const std::string& name) const {
  // Linear scan by name. Names are unique because adopt rejects duplicates.
  for (const auto& c : controls_)
    if (c->name() == name) return c.get();
  return nullptr;
}

void Window::adopt(std::unique_ptr<Control> control) {
  if (find(control->name()))
    throw std::logic_error(name_ + ": duplicate control " + control->name());
  if (auto* radio = dynamic_cast<RadioButton*>(control.get())) {
    radio->on_exclusive_check = [this](RadioButton& checked) {
      for (const auto& c : controls_) {
        auto* other = dynamic_cast<RadioButton*>(c.get());
        // Radio buttons match on group name. Unchecking a sibling goes through set_checked, so
        // each one reports its own change.
        if (other && other != &checked && other->group() == checked.group())
          other->set_checked(false);
      }
    };
  }
  controls_.push_back(std::move(control));
}

}  // namespace ui
