// The entry points finger-host looks up when it first draws a window.
#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>

#include "box_kinds.h"
#include "control_centre.h"
#include "gui_module.h"
#include "hostgui/application.h"
#include "infzr2/framework.h"
#include "infzr2/mt.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/pictures.h"
#include "win32/com.h"
#include "win32/message_box.h"
#include "win32/prsht.h"
#include "win32/qt/window_tree_view.h"
#include "win32/registry.h"

extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);

namespace {

using fingerhost::ButtonsOf;
using fingerhost::IconOf;
using fingerhost::IdOf;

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
  // While the sheet waits for an elevated one, its window follows the sheet's: hidden with it.
  void Follow() {
    if (view_ && win32::IsWindow(view_->root()))
      view_->setVisible(win32::IsWindowVisible(view_->root()) != 0);
  }
  void Close() { view_.reset(); }

 private:
  std::unique_ptr<win32::qt::WindowTreeView> view_;
};

// The Windows stand-in's boxes, and the elevation prompt, carry the system's English buttons.
const ui::qt::ButtonCaptions kWindowsButtons{"OK", "Cancel", "&Yes", "&No"};

int ShowMessageBox(const win32::MessageBoxParams& box) {
  return IdOf(ui::qt::show_message_box(
      {box.caption, box.text, IconOf(box.type), ButtonsOf(box.type)}, kWindowsButtons));
}

// The program the elevation would start, as its class is registered: its file name, or the
// moniker itself when nothing is registered.
std::string ElevatedProgram(const std::string& moniker) {
  const std::string marker = "!new:";
  std::size_t at = moniker.find(marker);
  std::string line;
  if (at == std::string::npos ||
      win32::RegGetString(win32::HKEY_CLASSES_ROOT,
                          "CLSID\\" + moniker.substr(at + marker.size()) + "\\LocalServer32", "",
                          &line) != win32::ERROR_SUCCESS ||
      line.empty()) {
    return moniker;
  }
  std::string program =
      line[0] == '"' ? line.substr(1, line.find('"', 1) - 1) : line.substr(0, line.find(' '));
  return std::filesystem::path(program).filename().string();
}

// The person at the elevation prompt, a modal question. The binding thread asks; the dialog
// runs on Qt's thread, which the framework's message loop keeps turning meanwhile.
bool AskElevation(const std::string& moniker) {
  const ui::MessageBoxRequest request{
      "Elevation",
      "Do you want to allow the program \"" + ElevatedProgram(moniker) +
          "\" to make changes to the System Settings of this computer as an administrator?",
      ui::Icon::Exclamation, ui::Buttons::YesNo};
  bool allowed = false;
  auto ask = [&] {
    allowed = ui::qt::show_message_box(request, kWindowsButtons) == ui::Answer::Yes;
  };
  if (QThread::currentThread() == qApp->thread()) {
    ask();
  } else {
    QMetaObject::invokeMethod(qApp, ask, Qt::BlockingQueuedConnection);
  }
  return allowed;
}

// In the elevated server process the sheet runs on the endpoint's serving thread, and Qt lives
// there: the application is made when that sheet first waits for the person. Qt and the sheet's
// window end on that thread when it ends, as Qt's timers and windows cannot be stopped from any
// other thread.
class QtOnServingThread final : public Mt::CurrentThread::Notification {
 public:
  static QtOnServingThread* Start(int& argc, char** argv) {
    hostgui::ensure_application(argc, argv);
    QApplication::setWindowIcon(ui::qt::window_picture("AppIcon!"));
    auto* made = new QtOnServingThread;
    FacePtr<Mt::CurrentThreadService> threads(static_cast<Mt::CurrentThreadService*>(
        Object_CreateObject_2_zr2(L"CID_Mt::CurrentThreadImpl", L"IID_Mt::CurrentThread")));
    // The property holds the one reference until the thread has ended.
    threads->SetProperty(L"TID_FingerGui::QtOnServingThread", FacePtr<BaseFace>(made));
    return made;
  }
  SheetOnScreen& Sheet() { return sheet_; }

  void OnThreadEnd() override {
    sheet_.Close();
    hostgui::shutdown_application();
  }
  bool AddRef() override {
    ++count_;
    return true;
  }
  BaseFace* QueryFace(const wchar_t* id) override {
    if (id != nullptr && std::wcscmp(id, L"IID_BaseFace") != 0 &&
        std::wcscmp(id, L"IID_Mt::CurrentThread::Notification") != 0) {
      return nullptr;
    }
    AddRef();
    return this;
  }
  std::uint64_t GetIdentity() override { return reinterpret_cast<std::uintptr_t>(this); }
  void AttachWeakReference(WeakReference*) override {}
  void Release() override {
    if (--count_ == 0) delete this;
  }
  void DetachWeakReference(WeakReference*) override {}

 private:
  QtOnServingThread() = default;
  ~QtOnServingThread() = default;

  std::atomic<int> count_{1};
  SheetOnScreen sheet_;
};

bool serving = false;

int Serve(int& argc, char** argv, const fingerhost::GuiCalls& calls) {
  serving = true;
  win32::SetIdleHook([&argc, argv] {
    // Gone with its thread's properties, once that thread has ended.
    thread_local QtOnServingThread* qt = QtOnServingThread::Start(argc, argv);
    return qt->Sheet().Idle();
  });
  win32::SetMessageBoxUser(ShowMessageBox);
  bool served = calls.serve();
  win32::SetMessageBoxUser({});
  win32::SetIdleHook({});
  return served ? 0 : 1;
}

}  // namespace

HOST_GUI_EXPORT int finger_gui_run(int& argc, char** argv, const fingerhost::GuiCalls& calls) {
  if (calls.serve) return Serve(argc, argv, calls);
  hostgui::ensure_application(argc, argv);
  QApplication::setWindowIcon(ui::qt::window_picture("AppIcon!"));
  SheetOnScreen sheet;
  win32::SetIdleHook([&sheet] { return sheet.Idle(); });
  // A message box of the module (the reboot prompt) is a real dialog.
  win32::SetMessageBoxUser(ShowMessageBox);
  win32::SetElevationPrompt(
      [](const std::string& moniker, win32::HWND) { return AskElevation(moniker); });
  // While the sheet is elevated, this thread waits in the framework's message loop: Qt's events
  // go on there, so the prompt can ask and the windows stay drawn.
  infzr2::SetIdleHook([&sheet] {
    sheet.Follow();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return true;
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
  infzr2::SetIdleHook({});
  win32::SetElevationPrompt({});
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

HOST_GUI_EXPORT void finger_gui_shutdown() {
  if (!serving) hostgui::shutdown_application();
}
