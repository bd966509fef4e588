#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class RadioButton;

// A top-level window: a title, a size and the controls it owns, in creation order.
class Window {
 public:
  explicit Window(std::string name) : name_(std::move(name)) {}
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& name() const { return name_; }
  const std::string& title() const { return title_; }
  void set_title(std::string title) { title_ = std::move(title); }
  const Rect& rect() const { return rect_; }
  void set_rect(Rect rect) { rect_ = rect; }
  const std::string& icon() const { return icon_; }
  void set_icon(std::string icon) { icon_ = std::move(icon); }
  bool centered() const { return centered_; }
  void set_centered(bool value) { centered_ = value; }
  // Frame: whether the user can resize it and whether it has minimise and maximise boxes.
  bool resizable() const { return resizable_; }
  void set_resizable(bool value) { resizable_ = value; }
  bool min_box() const { return min_box_; }
  void set_min_box(bool value) { min_box_ = value; }
  bool max_box() const { return max_box_; }
  void set_max_box(bool value) { max_box_ = value; }
  long back_color() const { return back_color_; }
  void set_back_color(long color) { back_color_ = color; }

  template <class T, class... Args>
  T* add(Args&&... args) {
    auto control = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = control.get();
    adopt(std::move(control));
    return raw;
  }
  Control* find(const std::string& name) const;
  // The control that has the keyboard focus; null until a script gives it to one.
  Control* focused() const { return focused_.empty() ? nullptr : find(focused_); }
  void set_focus(const Control& control) { focused_ = control.name(); }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

 private:
  void adopt(std::unique_ptr<Control> control);

  std::string name_, title_, icon_, focused_;
  Rect rect_;
  bool centered_ = false;
  bool resizable_ = false, min_box_ = false, max_box_ = false;
  long back_color_ = -1;
  std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace ui
