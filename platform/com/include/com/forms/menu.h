#pragma once
#include "com/forms/control.h"

namespace com {

// A menu or menu item of a form; its caption is the control's text. A hidden top-level menu
// serves as a pop-up menu (Form::PopupMenu).
class Menu : public Control {
 public:
  explicit Menu(std::string name, std::string parent = "");
  const std::string& parent() const { return parent_; }
  bool focusable() const override { return false; }
  // Items answer a click only while enabled; a hidden item's menu may still be popped up.
  void ClickByUser();

 private:
  std::string parent_;
};

}  // namespace com
