#include "com/forms/menu.h"

namespace com {

Menu::Menu(std::string name, std::string parent)
    : Control(std::move(name), "menu"), parent_(std::move(parent)) {}

void Menu::ClickByUser() {
  if (!enabled()) return;
  Fire(on_click);
}

}  // namespace com
