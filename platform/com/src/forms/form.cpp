/*
 * Runs a form's lifecycle, focus moves, keyboard routing and popup menus. Two process-wide hooks,
 * the modal driver and the popup driver, stand in for an event loop; each can be swapped out and
 * then restored. Focus moves by user action run the outgoing control's Validate first, then
 * LostFocus and GotFocus through SetFocus. Keys go to the form first when key preview is on, then
 * to default or cancel buttons, then to the active control.
 */
#include "com/forms/form.h"

#include "com/error.h"
#include "com/forms/buttons.h"
#include "com/forms/menu.h"

namespace com {
namespace {

ModalDriver& driver() {
  static ModalDriver d;
  return d;
}

PopupDriver& popup_driver() {
  static PopupDriver d;
  return d;
}

}  // namespace

// Returns the previous driver so a caller can restore it. With an empty driver, ShowModal goes
// straight from Activate to Unload.
ModalDriver SetModalDriver(ModalDriver d) {
  std::swap(driver(), d);
  return d;
}

PopupDriver SetPopupDriver(PopupDriver d) {
  std::swap(popup_driver(), d);
  return d;
}

Form::Form(std::string name) : ui::Window(std::move(name)) {}

Control* Form::Find(const std::string& name) const { return dynamic_cast<Control*>(find(name)); }

// The message names the form and control, for example "Subscript out of range: Form1.Text9".
void Form::NoSuchControl(const std::string& name) const {
  throw ComError(9, StandardErrorText(9) + ": " + this->name() + "." + name);
}

void Form::ShowModal() {
  // Load fires only on the first show of an unloaded form.
  if (!loaded_) {
    loaded_ = true;
    if (on_load) on_load();
  }
  if (!loaded_) return;  // Load unloaded it
  if (on_activate) on_activate();
  // Load, Activate or the driver may each have unloaded the form, so loaded_ is checked again
  // after each.
  if (loaded_ && driver()) driver()(*this);
  // Whatever drove the form is done with it: it goes away without asking.
  if (loaded_) {
    int cancel = 0;
    // Cancel is ignored here, and QueryUnload is not asked.
    if (on_unload) on_unload(cancel);
    loaded_ = false;
  }
}

bool Form::Unload(int mode) {
  if (!loaded_) return true;
  int cancel = 0;
  // QueryUnload receives the mode and can veto, then Unload can veto too. Focus is cleared without
  // firing LostFocus.
  if (on_query_unload) on_query_unload(cancel, mode);
  if (cancel) return false;
  if (on_unload) on_unload(cancel);
  if (cancel) return false;
  loaded_ = false;
  active_ = nullptr;
  return true;
}

bool Form::SetFocusByUser(Control* control) {
  if (control == active_) return true;
  if (active_) {
    bool cancel = false;
    // The outgoing control's Validate can keep focus where it is. A null control passes validation
    // but moves nothing.
    if (active_->on_validate) active_->on_validate(cancel);
    if (cancel) return false;
  }
  if (control) SetFocus(*control);
  return true;
}

void Form::SetFocus(Control& control) {
  // A control that cannot take focus is ignored, and the current one keeps it.
  if (&control == active_ || !control.CanFocus()) return;
  // active_ changes before LostFocus runs, so that handler already sees the new active control.
  Control* old = std::exchange(active_, &control);
  if (old && old->on_lost_focus) old->on_lost_focus();
  // A LostFocus handler may have sent the focus elsewhere already.
  if (active_ == &control && control.on_got_focus) control.on_got_focus();
}

bool Form::LeaveByUser() {
  if (!active_) return true;
  bool cancel = false;
  if (active_->on_validate) active_->on_validate(cancel);
  if (cancel) return false;
  // Leaving the form clears focus; LostFocus fires but no control gets GotFocus.
  Control* old = std::exchange(active_, nullptr);
  if (old->on_lost_focus) old->on_lost_focus();
  return true;
}

void Form::KeyDownByUser(int key_code, int shift) {
  if (key_preview_ && on_key_down) on_key_down(key_code, shift);
  if (key_code == 0) return;
  // Escape and Return go to the first enabled, visible cancel or default button in control order.
  // Once that button is clicked, the key goes no further.
  if (key_code == vbKeyEscape || key_code == vbKeyReturn) {
    for (const auto& c : controls()) {
      auto* button = dynamic_cast<CommandButton*>(c.get());
      if (!button || !button->enabled() || !button->visible()) continue;
      if ((key_code == vbKeyEscape && button->is_cancel()) ||
          (key_code == vbKeyReturn && button->is_default())) {
        button->ClickByUser();
        return;
      }
    }
  }
  Control* target = active_;
  if (!target) return;
  if (target->on_key_down) target->on_key_down(key_code, shift);
  // The key was sent to this control: it stays there even when the handler moved the focus.
  if (key_code != 0) target->HandleKey(key_code, shift);
}

void Form::KeyPressByUser(int key_ascii) {
  if (key_preview_ && on_key_press) on_key_press(key_ascii);
  Control* target = active_;
  if (key_ascii == 0 || !target) return;
  if (target->on_key_press) target->on_key_press(key_ascii);
  // A code of 0 at this point goes nowhere further.
  if (key_ascii != 0) target->HandleChar(key_ascii);
}

void Form::PopupMenu(Menu& menu) {
  // The menu must belong to this form, and only one popup may be open at a time; otherwise 5 is
  // raised. popup_ stays set while the driver runs.
  if (menu.form() != this || popup_) throw ComError(5, StandardErrorText(5));
  popup_ = &menu;
  if (popup_driver()) popup_driver()(*this, menu);
  popup_ = nullptr;
}

}  // namespace com
