#pragma once
#include "com/forms/control.h"

namespace com {

// Option buttons of one container are exclusive: selecting one clears the others.
class OptionButton : public Control {
 public:
  explicit OptionButton(std::string name);
  bool value() const { return value_; }
  void set_value(bool value);
  // Selects it and raises Click, even when it was selected already.
  void ChooseByUser();

 private:
  bool value_ = false;
};

}  // namespace com
