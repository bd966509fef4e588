#pragma once
#include "com/forms/text_box.h"

namespace com {

// The suite's whole-number box: Value within Min and Max, shown as its decimal text.
class IntText3D : public TextBox {
 public:
  IntText3D(std::string name, int min, int max);
  int value() const { return value_; }
  // Keeps the value within Min and Max.
  void set_value(int value);
  int min() const { return min_; }
  int max() const { return max_; }
  // Typing that is no whole number leaves the value as it was.
  void TypeNumberByUser(const std::string& text);

 private:
  int value_ = 0;
  int min_;
  int max_;
};

// The suite's decimal box: Value shown as text, 0 shown as "0".
class FloatTextBox : public TextBox {
 public:
  explicit FloatTextBox(std::string name);
  double value() const { return value_; }
  void set_value(double value);
  void TypeNumberByUser(const std::string& text);

 private:
  double value_ = 0;
};

}  // namespace com
