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

class Label : public Control {
 public:
  explicit Label(std::string name) : Control(std::move(name), "label") {}
  bool focusable() const override { return false; }
};

class Frame : public Control {
 public:
  explicit Frame(std::string name) : Control(std::move(name), "frame") {}
  bool focusable() const override { return false; }
};

}  // namespace com
