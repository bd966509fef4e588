#pragma once
// A form: its controls, its events (Load, Activate, KeyDown and KeyPress with key preview,
// QueryUnload with cancel, Unload), the focus, pop-up menus, and modal showing.
#include <functional>
#include <string>

#include "com/forms/control.h"
#include "ui/window.h"

namespace com {

class Menu;

inline constexpr int vbFormControlMenu = 0;
inline constexpr int vbFormCode = 1;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeyF1 = 112;

class Form : public ui::Window {
 public:
  explicit Form(std::string name);

  template <class T, class... A>
  T* Add(A&&... args) {
    T* control = add<T>(std::forward<A>(args)...);
    control->form_ = this;
    return control;
  }
  // nullptr when the form has no control of that name.
  Control* Find(const std::string& name) const;
  // Raises 9 (subscript out of range) when there is none of that name and kind.
  template <class T>
  T& Get(const std::string& name) const {
    T* control = dynamic_cast<T*>(Find(name));
    if (!control) NoSuchControl(name);
    return *control;
  }

  bool key_preview() const { return key_preview_; }
  void set_key_preview(bool value) { key_preview_ = value; }
  bool loaded() const { return loaded_; }

  // Loads (Load), activates (Activate), then runs the modal driver until the form unloads.
  void ShowModal();
  // QueryUnload, then Unload; false when either cancelled.
  bool Unload(int mode = vbFormCode);

  Control* active_control() const { return active_; }
  // Moves the focus as a user does: Validate on the control that has it (a cancel keeps it
  // there and answers false), LostFocus there, GotFocus here.
  bool SetFocusByUser(Control* control);
  // Code moving the focus: the same events, without Validate.
  void SetFocus(Control& control);
  // The focus leaves the control that has it (the user tabs away to nothing in particular).
  bool LeaveByUser();
  // The form sees the key first when key preview is on; then Enter and Esc press the default
  // and cancel buttons; any other key goes to the control that has the focus (its KeyDown,
  // then the control's own handling), unless a handler swallowed it.
  void KeyDownByUser(int key_code, int shift);
  // A typed character: the form first under key preview, then the focused control's KeyPress,
  // then the control itself.
  void KeyPressByUser(int key_ascii);
  // The close box of the title bar.
  bool CloseByUser() { return Unload(vbFormControlMenu); }

  // Shows a menu of this form as a pop-up and returns when it has closed: the user clicked one
  // of its items (whose Click has run) or dismissed it. Raises 5 for a menu of another form
  // and while another pop-up is open.
  void PopupMenu(Menu& menu);
  Menu* popup() const { return popup_; }
  // The open pop-up closes without a choice (Esc, a click elsewhere).
  void DismissPopup() { popup_ = nullptr; }

  std::function<void()> on_load;
  std::function<void()> on_activate;
  std::function<void(int& key_code, int shift)> on_key_down;
  std::function<void(int& key_ascii)> on_key_press;
  std::function<void(int& cancel, int unload_mode)> on_query_unload;
  std::function<void(int& cancel)> on_unload;

 private:
  [[noreturn]] void NoSuchControl(const std::string& name) const;
  bool key_preview_ = false;
  bool loaded_ = false;
  Control* active_ = nullptr;
  Menu* popup_ = nullptr;
};

// What runs while a modal form is open: a scripted host reads its commands here. It returns
// when the form has unloaded or it has nothing more to do; ShowModal then unloads the form.
using ModalDriver = std::function<void(Form&)>;
ModalDriver SetModalDriver(ModalDriver driver);

// What runs while a pop-up menu is open: it returns once the pop-up has closed (an item was
// clicked or it was dismissed); PopupMenu dismisses one still open.
using PopupDriver = std::function<void(Form&, Menu&)>;
PopupDriver SetPopupDriver(PopupDriver driver);

}  // namespace com
