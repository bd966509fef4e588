#pragma once
#include "com/forms/control.h"

namespace com {

// A menu or menu item of a form; its caption is the control's text. A hidden top-level menu
// serves as a pop-up menu (Form::PopupMenu): its items can be clicked only while it is open.
class Menu : public Control {
 public:
  explicit Menu(std::string name, std::string parent = "");
  const std::string& parent() const { return parent_; }
  bool focusable() const override { return false; }
  // Whether a user can reach the item now: enabled, and its menu shown or popped up.
  bool Reachable() const;
  // Clicking an item of an open pop-up closes the pop-up first; false when the item is out of
  // reach.
  bool ClickByUser();

 private:
  std::string parent_;
};

}  // namespace com
