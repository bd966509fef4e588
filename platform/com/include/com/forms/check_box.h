#pragma once
#include "com/forms/control.h"

namespace com {

inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

// Value 0 unchecked, 1 checked, 2 greyed. Click follows every change of value by the user.
class CheckBox : public Control {
 public:
  explicit CheckBox(std::string name);
  int value() const { return value_; }
  // Raises 380 for a value other than 0, 1 and 2.
  void set_value(int value);
  // A mouse click: checked becomes unchecked, anything else checked.
  void ClickByUser();
  void SetValueByUser(int value);

 private:
  int value_ = vbUnchecked;
};

}  // namespace com
