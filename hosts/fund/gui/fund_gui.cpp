// The entry points fund-host looks up when it first draws a window.
#include <QApplication>
#include <QPixmap>

#include "file_chooser.h"
#include "gui_module.h"
#include "hostgui/application.h"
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

namespace {

// What the fund windows need of the application: Chinese texts and the runtime's own views.
void prepare_application() {
  ui::qt::use_simplified_chinese();
  // A function-local static is initialised once, so the views are registered on the first call
  // only, while the Chinese texts are applied on every call.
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

HOST_GUI_EXPORT int fund_gui_run(int& argc, char** argv) {
  using namespace fundhost::gui;
  hostgui::ensure_application(argc, argv);
  prepare_application();
  // Closing the sign-in dialog or a child view must not end the program; quitting is left to
  // MainWindow::window_closed.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(ui::qt::window_picture("AppIcon!"));
  ui::qt::DialogServices services;
  // The previous handler is put back on the cancel path and after the event loop ends.
  auto previous_file_dialog = ui::set_file_dialog_handler(choose_file);
  pb::Runtime& rt = pb::Runtime::instance();
  pb::Window* w_main = rt.find_open("w_main");
  // w_main must already be open in the runtime; the labels and the main view are built from it.
  if (!w_main) return 1;

  SignInDialog sign_in_form;
  // A refused form stays open inside SignInDialog::accept, so exec returns only on a successful
  // sign-in or on cancel.
  if (sign_in_form.exec() != QDialog::Accepted) {
    ui::set_file_dialog_handler(std::move(previous_file_dialog));
    return 0;
  }
  set_label(*w_main, "kjqj", period_label(rt.global("gs_kjqj")));
  set_label(*w_main, "dqqy", region_label(rt.global("gs_userqymc")));

  MainWindow main_window(*w_main);
  auto previous = rt.on_closed;
  // Chains any earlier handler so it still sees each close; main_window is captured by reference,
  // which is why the old handler is restored after exec returns, before main_window is destroyed.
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

HOST_GUI_EXPORT bool fund_gui_screenshot(ui::Window& window, const std::string& path,
                                         fundhost::GuiShot& shot) {
  // Needs no display: the window is drawn into an image and saved.
  hostgui::ensure_offscreen_application("fund-host");
  prepare_application();
  return hostgui::save_shot(ui::qt::WindowView(window).snapshot(), path, shot);
}

HOST_GUI_EXPORT void fund_gui_shutdown() { hostgui::shutdown_application(); }
