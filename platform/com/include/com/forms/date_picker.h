#pragma once
#include <functional>

#include "com/forms/control.h"

namespace com {

// The date picker: a date within MinDate and MaxDate, shown as yyyy-mm-dd.
class DatePicker : public Control {
 public:
  explicit DatePicker(std::string name);
  // Date serials, as the variant keeps them.
  double value() const { return value_; }
  // Raises 380 for a date outside MinDate..MaxDate.
  void set_value(double serial);
  void set_range(double min_serial, double max_serial);
  // A user picks a date; Change when it differs. False when refused (disabled, out of range).
  bool PickByUser(double serial);

 private:
  double value_;
  double min_;
  double max_;
};

}  // namespace com
