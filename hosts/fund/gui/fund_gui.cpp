// The entry points fund-host looks up when it first draws a window.
#include <QApplication>
#include <QPixmap>

#include "file_chooser.h"
#include "gui_module.h"
#include "main_window.h"
#include "pb/qt/views.h"
#include "pb/runtime.h"
#include "sign_in.h"
#include "sign_in_dialog.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/language.h"
#include "ui/qt/pictures.h"
#include "ui/qt/window_view.h"
#include "ui/static_text.h"

#define FUND_GUI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QApplication* made_here = nullptr;

void ensure_application(int& argc, char** argv) {
  if (!QApplication::instance()) made_here = new QApplication(argc, argv);
  ui::qt::use_simplified_chinese();
  static const bool registered = [] {
    pb::qt::register_views();
    return true;
  }();
  (void)registered;
}

void set_label(pb::Window& w_main, const char* name, const std::string& text) {
  if (ui::Control* c = w_main.find(name)) c->set_text(text);
}

}  // namespace

FUND_GUI_EXPORT int fund_gui_run(int& argc, char** argv) {
  using namespace fundhost::gui;
  ensure_application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(ui::qt::window_picture("AppIcon!"));
  ui::qt::DialogServices services;
  auto previous_file_dialog = ui::set_file_dialog_handler(choose_file);
  pb::Runtime& rt = pb::Runtime::instance();
  pb::Window* w_main = rt.find_open("w_main");
  if (!w_main) return 1;

  SignInDialog sign_in_form;
  if (sign_in_form.exec() != QDialog::Accepted) {
    ui::set_file_dialog_handler(std::move(previous_file_dialog));
    return 0;
  }
  set_label(*w_main, "kjqj", period_label(rt.global("gs_kjqj")));
  set_label(*w_main, "dqqy", region_label(rt.global("gs_userqymc")));

  MainWindow main_window(*w_main);
  auto previous = rt.on_closed;
  rt.on_closed = [&](const pb::Window& w) {
    if (previous) previous(w);
    main_window.window_closed(w);
  };
  main_window.show();
  int code = QApplication::exec();
  rt.on_closed = previous;
  ui::set_file_dialog_handler(std::move(previous_file_dialog));
  return code;
}

FUND_GUI_EXPORT bool fund_gui_screenshot(ui::Window& window, const std::string& path,
                                         fundhost::GuiShot& shot) {
  static int argc = 1;
  static char name[] = "fund-host";
  static char* argv[] = {name, nullptr};
  // Drawn offscreen: nothing flashes on a desktop, and no display is needed.
  if (!QApplication::instance()) qputenv("QT_QPA_PLATFORM", "offscreen");
  ensure_application(argc, argv);
  QPixmap pixmap = ui::qt::WindowView(window).snapshot();
  if (!pixmap.save(QString::fromStdString(path), "PNG")) {
    shot.error = "cannot write " + path;
    return false;
  }
  shot.width = pixmap.width();
  shot.height = pixmap.height();
  return true;
}

FUND_GUI_EXPORT void fund_gui_shutdown() {
  delete made_here;
  made_here = nullptr;
}
