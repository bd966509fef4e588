/*
 * Two numeric text boxes: one holds an int clamped to a range fixed at construction, the other
 * holds a double. In each, set_value keeps the value and the shown text in step; it rewrites the
 * text on every call but signals a "value" change only when the stored number moves. User typing
 * goes through TypeNumberByUser, which accepts only text that parses whole. It fires on_change
 * only when the value really changed, so typing a number that clamps to the current value is
 * silent.
 */
#include "com/forms/int_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace com {
namespace {

std::string FormatDouble(double v) {
  char buf[32];
  // %.15g keeps up to fifteen significant digits and drops trailing zeros, so 0.1 prints as "0.1"
  // and 2.0 as "2".
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

IntText3D::IntText3D(std::string name, int min, int max)
    : TextBox(std::move(name), "inttext3d"), min_(min), max_(max) {
  // Starts at 0 when the range holds it, else at the nearer bound: with min 5 and max 9 the start
  // is 5. std::clamp needs min <= max.
  set_value(std::clamp(0, min, max));
  set_text(std::to_string(value_));
  register_property(
      "value", [this] { return std::to_string(value_); },
      [this](const std::string& v) {
        int n = 0;
        // Text that does not parse leaves n at 0, and trailing characters are ignored, so "12abc"
        // sets 12 and "abc" sets 0, which is then clamped.
        std::from_chars(v.data(), v.data() + v.size(), n);
        set_value(n);
      });
}

void IntText3D::set_value(int value) {
  // The text is rewritten even when the value stays the same, so typed "007" shows as "7" and an
  // out-of-range entry shows the clamped number.
  value = std::clamp(value, min_, max_);
  set_text(std::to_string(value));
  if (value == value_) return;
  value_ = value;
  changed("value");
}

void IntText3D::TypeNumberByUser(const std::string& typed) {
  if (!TakeFocusByUser() || locked()) return;
  int n = 0;
  auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), n);
  // A partial parse such as "12a", a leading '+' or a number outside int is rejected, and the text
  // is left as it was.
  if (ec != std::errc() || end != typed.data() + typed.size()) return;
  int before = value_;
  set_value(n);
  if (value_ != before) Fire(on_change);
}

FloatTextBox::FloatTextBox(std::string name) : TextBox(std::move(name), "floattextbox") {
  set_text("0");
  register_property(
      "value", [this] { return FormatDouble(value_); },
      [this](const std::string& v) { set_value(std::stod(v)); });
}

void FloatTextBox::set_value(double value) {
  set_text(FormatDouble(value));
  if (value == value_) return;
  value_ = value;
  changed("value");
}

void FloatTextBox::TypeNumberByUser(const std::string& typed) {
  if (!TakeFocusByUser() || locked()) return;
  double d = 0;
  // Unlike the std::stod property setter, this accepts no leading whitespace or '+', and the whole
  // text must be consumed.
  auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), d);
  if (ec != std::errc() || end != typed.data() + typed.size()) return;
  double before = value_;
  set_value(d);
  if (value_ != before) Fire(on_change);
}

}  // namespace com
