#pragma once
// Modal forms on screen: while a form is shown modally, a window of its own takes the user's
// actions until the form has unloaded.
#include "com/forms/form.h"

class QWidget;

namespace com::qt {

// Shows the form over parent, blocking the other windows, until it unloads.
void show_form_modal(Form& form, QWidget* parent = nullptr);

// Makes show_form_modal the runtime's modal driver; the previous driver comes back when the
// guard dies.
class ModalForms {
 public:
  explicit ModalForms(QWidget* parent = nullptr);
  ~ModalForms();
  ModalForms(const ModalForms&) = delete;
  ModalForms& operator=(const ModalForms&) = delete;

 private:
  ModalDriver previous_;
};

}  // namespace com::qt
