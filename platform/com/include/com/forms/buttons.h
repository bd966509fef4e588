#pragma once
#include "com/forms/control.h"

namespace com {

// Command buttons; the default button answers Enter, the cancel button Esc.
class CommandButton : public Control {
 public:
  explicit CommandButton(std::string name, std::string kind = "commandbutton");
  bool is_default() const { return default_; }
  void set_default(bool value) { default_ = value; }
  bool is_cancel() const { return cancel_; }
  void set_cancel(bool value) { cancel_ = value; }
  void ClickByUser();

 private:
  bool default_ = false;
  bool cancel_ = false;
};

// The suite's picture button.
class PicButton : public CommandButton {
 public:
  explicit PicButton(std::string name) : CommandButton(std::move(name), "picbutton") {}
};

// A label that sizes itself to its caption unless AutoSize is off; then its caption wraps
// within its own width.
class Label : public Control {
 public:
  explicit Label(std::string name);
  bool focusable() const override { return false; }
  bool autosize() const { return autosize_; }
  void set_autosize(bool autosize);

 private:
  bool autosize_ = false;
};

// A frame groups controls; one without a border (BorderStyle 0) only separates option groups
// that share a bordered frame.
class Frame : public Control {
 public:
  explicit Frame(std::string name);
  bool focusable() const override { return false; }
  bool border() const { return border_; }
  void set_border(bool border);

 private:
  bool border_ = true;
};

}  // namespace com
