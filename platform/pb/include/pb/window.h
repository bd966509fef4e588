#pragma once
// A window class of the 4GL runtime: create builds the controls, open loads, the controls' events
// do the work; a window closes itself with close() or close_with_return().
#include <functional>
#include <optional>
#include <string>

#include "ui/window.h"

namespace pb {

// Response windows are modal: whoever opens one waits until it has closed (Runtime::open_modal).
enum class WindowType { Main, Child, Popup, Response };

class Window : public ui::Window {
 public:
  explicit Window(std::string class_name, WindowType type = WindowType::Main)
      : ui::Window(std::move(class_name)), type_(type) {}

  WindowType type() const { return type_; }
  bool modal() const { return type_ == WindowType::Response; }

  // Events, in the order the runtime raises them.
  virtual void create() {}
  virtual void open() {}
  virtual void close_event() {}
  virtual void destroy() {}
  // The key event: the key's code and the modifier keys held.
  virtual void key(int /*key_code*/, int /*modifiers*/) {}

  bool is_open() const { return open_; }
  void close();
  void close_with_return(std::string result);
  const std::optional<std::string>& result() const { return result_; }

  // Runs event after the script that posted it has finished; dropped if the window closed before.
  void post(std::function<void()> event);

  // Text passed by the opener (the runtime's message parameter).
  const std::string& parm() const { return parm_; }

 private:
  friend class Runtime;
  WindowType type_;
  bool open_ = false;
  std::optional<std::string> result_;
  std::string parm_;
};

}  // namespace pb
