#pragma once
#include <functional>

#include "ui/control.h"

namespace ui {

class Window;

// Check boxes and radio buttons. A click by the user changes the state first, then raises
// `clicked`; set_checked changes the state silently.
class Toggle : public Control {
 public:
  Toggle(std::string name, std::string kind);

  bool checked() const { return checked_; }
  virtual void set_checked(bool checked);
  virtual void click_by_user() = 0;

  std::function<void()> on_clicked;

 private:
  bool checked_ = false;
};

class CheckBox : public Toggle {
 public:
  explicit CheckBox(std::string name);
  void click_by_user() override;
  // The caption stands to the left of the box.
  bool left_text() const { return left_text_; }
  void set_left_text(bool value) { left_text_ = value; }

 private:
  bool left_text_ = false;
};

// Radio buttons with the same group are exclusive: checking one unchecks the others.
class RadioButton : public Toggle {
 public:
  RadioButton(std::string name, std::string group);

  const std::string& group() const { return group_; }
  void set_checked(bool checked) override;
  void click_by_user() override;

  // The buttons of one group know each other through their window.
  std::function<void(RadioButton&)> on_exclusive_check;

 private:
  std::string group_;
};

}  // namespace ui
