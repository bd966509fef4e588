#pragma once
#include "ui/control.h"

namespace ui {

// A label; also the host's picture-less text fields such as the main window's status texts.
class StaticText : public Control {
 public:
  explicit StaticText(std::string name) : Control(std::move(name), "statictext") {
    register_property(
        "border", [this] { return bool_text(border_); }, nullptr, false);
  }
  // A bordered text shows a value rather than a caption.
  bool border() const { return border_; }
  void set_border(bool value) { border_ = value; }

 private:
  bool border_ = false;
};

// A frame with a caption that groups other controls (radio buttons inside it form one group).
class GroupBox : public Control {
 public:
  explicit GroupBox(std::string name) : Control(std::move(name), "groupbox") {}
};

}  // namespace ui
