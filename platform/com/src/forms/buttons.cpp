#include "com/forms/buttons.h"

namespace com {

CommandButton::CommandButton(std::string name, std::string kind)
    : Control(std::move(name), std::move(kind)) {}

void CommandButton::ClickByUser() {
  if (!TakeFocusByUser()) return;
  Fire(on_click);
}

}  // namespace com
