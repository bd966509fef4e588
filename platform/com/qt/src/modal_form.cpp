#include "com/qt/modal_form.h"

#include <QCursor>
#include <QEventLoop>
#include <QMenu>

#include "com/forms/menu.h"
#include "com/qt/form_view.h"

namespace com::qt {

void show_form_modal(Form& form, QWidget* parent) {
  if (!form.loaded()) return;
  // A fixed frame with a close box only, as the suite's dialogs have.
  FormView view(
      form, parent,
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

void show_popup_menu(Form& form, Menu& menu) {
  QMenu popup;
  for (const auto& c : form.controls()) {
    auto* item = dynamic_cast<Menu*>(c.get());
    if (!item || item->parent() != menu.name() || !item->visible()) continue;
    QAction* action = popup.addAction(QString::fromStdString(item->text()));
    action->setEnabled(item->enabled());
    QObject::connect(action, &QAction::triggered, &popup, [item] { item->ClickByUser(); });
  }
  // Returns once an item ran or the person dismissed the menu; PopupMenu closes what is left.
  popup.exec(QCursor::pos());
}

ModalForms::ModalForms(QWidget* parent)
    : previous_(SetModalDriver([parent](Form& form) { show_form_modal(form, parent); })),
      previous_popup_(SetPopupDriver(show_popup_menu)) {}

ModalForms::~ModalForms() {
  SetPopupDriver(previous_popup_);
  SetModalDriver(previous_);
}

}  // namespace com::qt
