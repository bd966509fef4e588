#include "com/qt/modal_form.h"

#include <QEventLoop>
#include <QPointer>

#include "com/qt/form_view.h"

namespace com::qt {

void show_form_modal(Form& form, QWidget* parent) {
  if (!form.loaded()) return;
  // A fixed frame with a close box only, as the suite's dialogs have.
  FormView view(form, parent,
                Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  view.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  view.after_event = [&form, &loop] {
    if (!form.loaded()) loop.quit();
  };
  view.show();
  view.raise();
  view.activateWindow();
  if (form.loaded()) loop.exec();
  view.detach();
}

ModalForms::ModalForms(QWidget* parent)
    : previous_(SetModalDriver([parent](Form& form) { show_form_modal(form, parent); })) {}

ModalForms::~ModalForms() { SetModalDriver(previous_); }

}  // namespace com::qt
