#pragma once
// Modal forms on screen: while a form is shown modally, a window of its own takes the user's
// actions until the form has unloaded.
#include "com/forms/form.h"

class QWidget;

namespace com::qt {

// Shows the form over parent, blocking the other windows, until it unloads.
void show_form_modal(Form& form, QWidget* parent = nullptr);

// A menu of the form as a real pop-up at the mouse pointer; an item the person picks is clicked.
void show_popup_menu(Form& form, Menu& menu);

// Makes show_form_modal the runtime's modal driver and show_popup_menu its pop-up driver; the
// previous drivers come back when the guard dies.
class ModalForms {
 public:
  explicit ModalForms(QWidget* parent = nullptr);
  ~ModalForms();
  ModalForms(const ModalForms&) = delete;
  ModalForms& operator=(const ModalForms&) = delete;

 private:
  ModalDriver previous_;
  PopupDriver previous_popup_;
};

}  // namespace com::qt
