/*
 * A menu item can be clicked by the user only while enabled. A child item also needs its parent
 * menu to be visible, missing, or the form's open popup. Clicking an item of the open popup
 * dismisses that popup before on_click fires.
 */
#include "com/forms/menu.h"

#include "com/forms/form.h"

namespace com {

Menu::Menu(std::string name, std::string parent)
    : Control(std::move(name), "menu"), parent_(std::move(parent)) {}

bool Menu::Reachable() const {
  if (!enabled()) return false;
  if (parent_.empty() || !form()) return true;
  auto* menu = dynamic_cast<Menu*>(form()->Find(parent_));
  if (!menu || menu->visible()) return true;
  return form()->popup() == menu;
}

bool Menu::ClickByUser() {
  if (!Reachable()) return false;
  if (form() && form()->popup() && form()->popup()->name() == parent_) form()->DismissPopup();
  Fire(on_click);
  return true;
}

}  // namespace com
