// The entry points finger-host looks up when it first draws a window.
#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <memory>

#include "control_centre.h"
#include "gui_module.h"
#include "hostgui/application.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/pictures.h"
#include "win32/message_box.h"
#include "win32/prsht.h"
#include "win32/qt/window_tree_view.h"

namespace {

// The person at the modal sheet: each time its loop finds no message, the sheet on screen shows
// what changed and takes the person's next action, which it posts to the sheet.
class SheetOnScreen {
 public:
  bool Idle() {
    win32::HWND sheet = win32::ActiveModalSheet();
    if (sheet == 0) return false;
    if (!view_ || view_->root() != sheet) {
      view_ = std::make_unique<win32::qt::WindowTreeView>(sheet, QApplication::activeWindow());
      view_->setWindowModality(Qt::ApplicationModal);
      view_->show();
    }
    view_->refresh();
    QEventLoop loop;
    view_->after_input = [&loop] { loop.quit(); };
    QTimer::singleShot(30, &loop, &QEventLoop::quit);  // messages other threads post
    loop.exec();
    view_->after_input = nullptr;
    return true;
  }
  void Close() { view_.reset(); }

 private:
  std::unique_ptr<win32::qt::WindowTreeView> view_;
};

ui::Icon IconOf(win32::UINT type) {
  switch (type & win32::MB_ICONMASK) {
    case win32::MB_ICONHAND: return ui::Icon::Stop;
    case win32::MB_ICONQUESTION: return ui::Icon::Question;
    case win32::MB_ICONEXCLAMATION: return ui::Icon::Exclamation;
    case win32::MB_ICONASTERISK: return ui::Icon::Information;
    default: return ui::Icon::None;
  }
}

ui::Buttons ButtonsOf(win32::UINT type) {
  switch (type & win32::MB_TYPEMASK) {
    case win32::MB_OKCANCEL: return ui::Buttons::OkCancel;
    case win32::MB_YESNOCANCEL: return ui::Buttons::YesNoCancel;
    case win32::MB_YESNO: return ui::Buttons::YesNo;
    default: return ui::Buttons::Ok;
  }
}

int IdOf(ui::Answer answer) {
  switch (answer) {
    case ui::Answer::Yes: return win32::IDYES;
    case ui::Answer::No: return win32::IDNO;
    case ui::Answer::Cancel: return win32::IDCANCEL;
    default: return win32::IDOK;
  }
}

}  // namespace

HOST_GUI_EXPORT int finger_gui_run(int& argc, char** argv, const fingerhost::GuiCalls& calls) {
  hostgui::ensure_application(argc, argv);
  QApplication::setWindowIcon(ui::qt::window_picture("AppIcon!"));
  SheetOnScreen sheet;
  win32::SetIdleHook([&sheet] { return sheet.Idle(); });
  // A message box of the module (the reboot prompt) is a real dialog.
  win32::SetMessageBoxUser([](const win32::MessageBoxParams& box) {
    return IdOf(ui::qt::show_message_box({box.caption, box.text, IconOf(box.type), ButtonsOf(box.type)}));
  });
  fingerhost::GuiCalls on_screen = calls;
  on_screen.show = [&calls, &sheet] {
    std::string failure = calls.show();
    sheet.Close();
    return failure;
  };
  fingerhost::gui::ControlCentre window(on_screen);
  window.show();
  int code = QApplication::exec();
  win32::SetMessageBoxUser({});
  win32::SetIdleHook({});
  return code;
}

HOST_GUI_EXPORT bool finger_gui_screenshot(win32::HWND window, const fingerhost::GuiCalls& calls,
                                           const std::string& path, fingerhost::GuiShot& shot) {
  hostgui::ensure_offscreen_application("finger-host");
  if (window != 0) {
    win32::qt::WindowTreeView view(window);
    view.ensurePolished();
    return hostgui::save_shot(view.grab(), path, shot);
  }
  fingerhost::gui::ControlCentre centre(calls);
  return hostgui::save_shot(centre.grab(), path, shot);
}

HOST_GUI_EXPORT void finger_gui_shutdown() { hostgui::shutdown_application(); }
