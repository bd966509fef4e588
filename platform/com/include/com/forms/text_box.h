#pragma once
#include "com/forms/control.h"

namespace com {

// A text box; locked boxes show their text but refuse typing. MaxLength 0 is unlimited.
class TextBox : public Control {
 public:
  explicit TextBox(std::string name, std::string kind = "textbox");
  bool locked() const { return locked_; }
  void set_locked(bool locked);
  int max_length() const { return max_length_; }
  void set_max_length(int length) { max_length_ = length; }
  // Replaces the whole text as typing would, cut to MaxLength; Change when it differs.
  void TypeByUser(const std::string& text);

 private:
  bool locked_ = false;
  int max_length_ = 0;
};

}  // namespace com
