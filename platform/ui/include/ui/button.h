#pragma once
#include <functional>

#include "ui/control.h"

namespace ui {

// Command and picture buttons; the text is the caption, "&" marks the mnemonic.
class Button : public Control {
 public:
  Button(std::string name, std::string kind);

  bool is_default() const { return default_; }
  void set_default(bool value) { default_ = value; }
  bool is_cancel() const { return cancel_; }
  void set_cancel(bool value) { cancel_ = value; }
  const std::string& picture() const { return picture_; }
  void set_picture(std::string picture) { picture_ = std::move(picture); }
  // The mouse pointer over the button, a stock name such as "HyperLink!"; empty: the arrow.
  const std::string& pointer() const { return pointer_; }
  void set_pointer(std::string pointer) { pointer_ = std::move(pointer); }

  void click_by_user() {
    if (on_clicked) on_clicked();
  }

  std::function<void()> on_clicked;

 private:
  bool default_ = false, cancel_ = false;
  std::string picture_, pointer_;
};

class CommandButton : public Button {
 public:
  explicit CommandButton(std::string name) : Button(std::move(name), "commandbutton") {}
};

class PictureButton : public Button {
 public:
  explicit PictureButton(std::string name) : Button(std::move(name), "picturebutton") {}
};

}  // namespace ui
