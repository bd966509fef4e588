// The entry points ledger-host looks up when it first draws a window.
#include <QApplication>
#include <QPixmap>

#include "account_pick.h"
#include "com/qt/form_view.h"
#include "com/qt/modal_form.h"
#include "gui_module.h"
#include "suite.h"
#include "suite_window.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/pictures.h"

#define LEDGER_GUI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QApplication* made_here = nullptr;

void ensure_application(int& argc, char** argv) {
  if (!QApplication::instance()) made_here = new QApplication(argc, argv);
}

bool save(const QPixmap& pixmap, const std::string& path, ledgerhost::GuiShot& shot) {
  if (!pixmap.save(QString::fromStdString(path), "PNG")) {
    shot.error = "cannot write " + path;
    return false;
  }
  shot.width = pixmap.width();
  shot.height = pixmap.height();
  return true;
}

}  // namespace

LEDGER_GUI_EXPORT int ledger_gui_run(int& argc, char** argv, const ledgerhost::GuiCalls& calls) {
  ensure_application(argc, argv);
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

LEDGER_GUI_EXPORT bool ledger_gui_screenshot(com::Form* form, const ledgerhost::GuiCalls& calls,
                                             const std::string& path, ledgerhost::GuiShot& shot) {
  static int argc = 1;
  static char name[] = "ledger-host";
  static char* argv[] = {name, nullptr};
  // Drawn offscreen: nothing flashes on a desktop, and no display is needed.
  if (!QApplication::instance()) qputenv("QT_QPA_PLATFORM", "offscreen");
  ensure_application(argc, argv);
  if (form) {
    com::qt::FormView view(*form);
    return save(view.snapshot(), path, shot);
  }
  ledgerhost::gui::SuiteWindow window(calls);
  window.adjustSize();
  return save(window.grab(), path, shot);
}

LEDGER_GUI_EXPORT void ledger_gui_shutdown() {
  delete made_here;
  made_here = nullptr;
}
