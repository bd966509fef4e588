/*
 * A date picker holding a date serial within a min/max range and mirroring it as year-month-day
 * text. Program writes raise 380 when out of range, while user picks are refused quietly and fire
 * on_change only on a real change.
 */
#include "com/forms/date_picker.h"

#include <cstdio>

#include "com/error.h"
#include "com/variant.h"

namespace com {
namespace {

// Formats as zero-padded digits, so 2000, 1, 1 becomes "2000-01-01".
std::string DateText(double serial) {
  int y = 0, m = 0, d = 0;
  DateParts(serial, &y, &m, &d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

}  // namespace

// Starts at 2000-01-01 with a range of 1601-01-01 through 9999-12-31.
DatePicker::DatePicker(std::string name)
    : Control(std::move(name), "dtpicker"),
      value_(Variant::FromDate(2000, 1, 1).DateSerial()),
      min_(Variant::FromDate(1601, 1, 1).DateSerial()),
      max_(Variant::FromDate(9999, 12, 31).DateSerial()) {
  set_text(DateText(value_));
}

// Only the bounds are checked against each other; the current value is left as it is.
void DatePicker::set_range(double min_serial, double max_serial) {
  if (min_serial > max_serial) throw ComError(380, "Invalid property value");
  min_ = min_serial;
  max_ = max_serial;
}

void DatePicker::set_value(double serial) {
  if (serial < min_ || serial > max_) throw ComError(380, "Invalid property value");
  value_ = serial;
  set_text(DateText(serial));
}

bool DatePicker::PickByUser(double serial) {
  // Unlike set_value, an out-of-range pick returns false without throwing. Picking the current
  // date returns true and fires no on_change.
  if (serial < min_ || serial > max_ || !TakeFocusByUser()) return false;
  if (serial == value_) return true;
  set_value(serial);
  Fire(on_change);
  return true;
}

}  // namespace com
