// The entry points ledger-host looks up when it first draws a window.
#include <QApplication>
#include <QPixmap>

#include "account_pick.h"
#include "com/qt/form_view.h"
#include "com/qt/modal_form.h"
#include "gui_module.h"
#include "hostgui/application.h"
#include "suite.h"
#include "suite_window.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/language.h"
#include "ui/qt/pictures.h"

HOST_GUI_EXPORT int ledger_gui_run(int& argc, char** argv, const ledgerhost::GuiCalls& calls) {
  hostgui::ensure_application(argc, argv);
  // The suite runs on a Chinese system: Qt's own texts (a text box's context menu, the date
  // picker's calendar) speak its language, whatever language the session's forms use.
  ui::qt::use_simplified_chinese();
  QApplication::setWindowIcon(ui::qt::window_picture("AppIcon!"));
  ui::qt::DialogServices services;
  com::qt::ModalForms forms;
  suite::Suite& suite = suite::Suite::Get();
  auto previous_lookup = suite.account_lookup;
  suite.account_lookup = ledgerhost::gui::pick_account;
  ledgerhost::gui::SuiteWindow window(calls);
  window.show();
  int code = QApplication::exec();
  suite.account_lookup = previous_lookup;
  return code;
}

HOST_GUI_EXPORT bool ledger_gui_screenshot(com::Form* form, const ledgerhost::GuiCalls& calls,
                                           const std::string& path, ledgerhost::GuiShot& shot) {
  hostgui::ensure_offscreen_application("ledger-host");
  if (form) {
    com::qt::FormView view(*form);
    return hostgui::save_shot(view.snapshot(), path, shot);
  }
  ledgerhost::gui::SuiteWindow window(calls);
  window.adjustSize();
  return hostgui::save_shot(window.grab(), path, shot);
}

HOST_GUI_EXPORT void ledger_gui_shutdown() { hostgui::shutdown_application(); }
