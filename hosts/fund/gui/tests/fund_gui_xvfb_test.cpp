// The hosts on a real X server (Xvfb, started here), driven by real input events: xdotool
// moves the pointer, clicks and types through the server's XTest extension, as a person would.
// Fund, in this process: the user signs in, opens w_syspro from the menu, types a cash limit, saves
// and acknowledges the message box; the window's variables and the database hold the typed value
// afterwards. Ledger and fingerprint, as programs of their own: the user opens the dialog or the
// sheet, types and clicks, closes it and quits; what the host prints shows what the component did.
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dataobjects.h"
#include "demo_data.h"
#include "embedded_sql.h"
#include "gui_module.h"
#include "host_on_display.h"
#include "pb/runtime.h"
#include "ui/qt/window_view.h"

extern char** environ;

namespace {

const char* const kGlobals[] = {"gs_userqybm",     "gs_usergrant", "gs_username",
                                "gs_appdir",       "gs_userqymc",  "gs_userqybm_old",
                                "gs_userqymc_old", "gs_kjqj",      "gs_pzxhbmgz"};

// xdotool with its arguments; false when it could not run or failed.
bool xdotool(const QStringList& args) {
  QProcess p;
  p.start("xdotool", args);
  return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QPoint centre(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

bool click_at(QPoint at) {
  return xdotool(
      {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

QMainWindow* main_window() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible()) return main;
  return nullptr;
}

// One step of the user: what must be on screen, then what the user does.
struct Step {
  const char* what;
  std::function<bool()> ready;
  std::function<bool()> act;
};

}  // namespace

class FundGuiXvfbTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    pb::Runtime& rt = pb::Runtime::instance();
    for (const char* g : kGlobals) rt.declare_global(g);
    fundhost::register_dataobjects();
    QVERIFY(rt.sqlca().connect());
    rt.sqlca().execute_immediate(fundhost::kSchemaSql);
    QVERIFY(fundhost::load_demo_data(rt.sqlca()));
    QCOMPARE(rt.sqlca().sqlcode, 0L);
    rt.sqlca().commit();
    rt.load_library(FUND_LIB);
    rt.register_class("w_main", [] {
      auto w = std::make_unique<pb::Window>("w_main");
      w->set_title("扶贫互助资金管理系统");
      w->set_rect({0, 0, 3600, 2720});
      return w;
    });
    rt.open("w_main");
  }

  void userSignsInOpensTypesSavesAndAnswers() {
    pb::Runtime& rt = pb::Runtime::instance();
    void* module = dlopen(FUND_GUI, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(module, dlerror());
    auto run = reinterpret_cast<fundhost::GuiRunFunction>(dlsym(module, "fund_gui_run"));
    QVERIFY(run);

    auto syspro_view = [&]() -> ui::qt::WindowView* {
      pb::Window* w = rt.find_open("w_syspro");
      if (!w) return nullptr;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* view = dynamic_cast<ui::qt::WindowView*>(top);
        if (view && view->window() == w && view->isVisible()) return view;
      }
      return nullptr;
    };
    auto modal_box = []() -> QMessageBox* {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      return box && box->isVisible() ? box : nullptr;
    };
    QString box_text;
    std::optional<std::string> typed_value, stored_value;

    const Step steps[] = {
        {"the sign-in form",
         [] {
           auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
           return form && form->isVisible() && form->windowTitle() == "登录";
         },
         [] {
           for (auto* b : QApplication::activeModalWidget()->findChildren<QPushButton*>())
             if (b->text() == "登录") return click_at(centre(b));
           return false;
         }},
        {"the main window", [] { return main_window() && !QApplication::activeModalWidget(); },
         [] {
           QMenuBar* bar = main_window()->menuBar();
           QAction* menu = bar->actions().front();
           return click_at(bar->mapToGlobal(bar->actionGeometry(menu).center()));
         }},
        {"the open menu",
         [] {
           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
           return menu && menu->isVisible();
         },
         [] {
           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
           QAction* syspro = main_window()->findChild<QAction*>("w_syspro");
           return click_at(menu->mapToGlobal(menu->actionGeometry(syspro).center()));
         }},
        {"w_syspro", [&] { return syspro_view() != nullptr && !QApplication::activePopupWidget(); },
         [&] {
           ui::qt::WindowView* view = syspro_view();
           QPoint edit = centre(view->view("sle_2")->widget());
           QPoint save = centre(view->view("cb_1")->widget());
           // Without a window manager nobody gives the clicked window the keyboard: do what one
           // would. Then select what the field holds, type over it and press 保存.
           const QString window = QString::number(view->winId());
           return xdotool({"windowfocus", "--sync", window}) && click_at(edit) &&
                  xdotool({"key", "ctrl+a"}) && xdotool({"type", "6500"}) && click_at(save);
         }},
        {"the box that reports the save", [&] { return modal_box() != nullptr; },
         [&] {
           QMessageBox* box = modal_box();
           box_text = box->text();
           return click_at(centre(box->buttons().front()));
         }},
        {"w_syspro again",
         [&] { return syspro_view() != nullptr && !QApplication::activeModalWidget(); },
         [&] {
           // The window's variable and the stored row, while the window is still open.
           typed_value = rt.find_open("w_syspro")->find("sle_2")->text();
           auto row = rt.sqlca().select_into(
               "SELECT csvalue FROM s_optdesk WHERE qybm = '101010101001' AND csname = 'xjyejb'");
           rt.sqlca().commit();
           if (row) stored_value = row->text(0);
           main_window()->close();
           return true;
         }},
    };

    size_t next = 0;
    QString failure;
    QTimer user;
    QElapsedTimer waited;
    waited.start();
    connect(&user, &QTimer::timeout, [&] {
      if (next >= std::size(steps)) return;
      const Step& step = steps[next];
      if (!step.ready()) {
        if (waited.elapsed() > 20000) {
          failure = QString("waited in vain for ") + step.what;
          user.stop();
          if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
          if (QMainWindow* main = main_window()) main->close();
        }
        return;
      }
      // The window must be drawn on the server before the pointer can reach it.
      QTest::qWait(200);
      if (!step.act()) failure = QString("xdotool failed at ") + step.what;
      ++next;
      waited.restart();
    });
    user.start(50);
    int argc = 1;
    char name[] = "fund-host";
    char* argv[] = {name, nullptr};
    QCOMPARE(run(argc, argv), 0);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(next, std::size(steps));
    QCOMPARE(box_text, QString("保存成功"));
    QCOMPARE(typed_value, std::optional<std::string>("6500"));
    QCOMPARE(stored_value, std::optional<std::string>("6500"));
    QVERIFY(rt.open_windows().empty());
  }

  void ledgerHostSavesWhatIsTypedInTheSystemParameters() {
    HostOnDisplay host(LEDGER_HOST, {"--gui"});
    QString suite = host.window("泓岳财务");
    QVERIFY2(!suite.isEmpty(), "the suite's window never showed");
    QVERIFY(host.keys(suite, "alt+s"));  // 系统参数(&S)
    QString dialog = host.window("系统参数");
    QVERIFY2(!dialog.isEmpty(), "the system parameters never showed");
    // The company name box and 确定 where the form places them, at 15 twips a pixel.
    QVERIFY(host.click(dialog, 376, 78));
    QVERIFY(host.keys(dialog, "ctrl+a"));
    QVERIFY(host.type(dialog, "Hongyue Test"));
    QVERIFY(host.click(dialog, 402, 492));
    QVERIFY2(host.gone("系统参数"), "确定 left the dialog open");
    QVERIFY(host.keys(suite, "ctrl+q"));
    QCOMPARE(host.finish(), 0);
    QVERIFY2(host.output().contains(R"(call SetProfile "General" "CompanyName" "Hongyue Test")"),
             qPrintable(host.output() + host.errors()));
  }

  void fingerHostShowsTheSheetAsksForHelpAndAppliesAClick() {
    HostOnDisplay host(FINGER_HOST, {"--gui"});
    QString centre = host.window("Control Center");
    QVERIFY2(!centre.isEmpty(), "the control centre never showed");
    QVERIFY(host.keys(centre, "alt+s"));  // &System Settings...
    const QString title = "Quorvale Fingerprint Software Settings";
    QString sheet = host.window(title);
    QVERIFY2(!sheet.isEmpty(), "the sheet never showed");
    QVERIFY(host.keys(sheet, "F1"));
    // The General page's check box (on: the launcher is installed) and OK, where the sheet places
    // them.
    QVERIFY(host.click(sheet, 100, 68));
    QVERIFY(host.click(sheet, 248, 306));
    QVERIFY2(host.gone(title), "OK left the sheet open");
    QVERIFY(host.keys(centre, "ctrl+q"));
    QCOMPARE(host.finish(), 0);
    const QString output = host.output() + host.errors();
    for (const char* line :
         {R"(help book="" topic="settingsXP.html")",
          R"(reg write HKCU "SOFTWARE\\Vigil Suite\\Control Center\\1.0" "ShowOnStartup" dword 0)",
          "call Fingerprints.OnSheetClosed 1 answer=0"})
      QVERIFY2(output.contains(line), qPrintable(QString(line) + " missing from:\n" + output));
  }

  // The shield button, the prompt's Yes, and the elevated sheet of a second process on the same
  // display: its click and OK store there, and the first sheet closes with it.
  void fingerHostElevatesTheSheetOnScreen() {
    HostOnDisplay host(FINGER_HOST, {"--gui"});
    QString centre = host.window("Control Center");
    QVERIFY2(!centre.isEmpty(), "the control centre never showed");
    QVERIFY(host.keys(centre, "alt+s"));
    const QString title = "Quorvale Fingerprint Software Settings";
    QString sheet = host.window(title);
    QVERIFY2(!sheet.isEmpty(), "the sheet never showed");
    QVERIFY(host.click(sheet, 57, 306));  // the elevation button, left of OK and Cancel
    QString prompt = host.window("Elevation");
    QVERIFY2(!prompt.isEmpty(), "the elevation prompt never showed");
    QVERIFY(host.keys(prompt, "alt+y"));
    // The first sheet hides while the elevated one, a window of the other process, shows.
    QString elevated;
    for (int tries = 0; tries < 100 && (elevated.isEmpty() || elevated == sheet); ++tries) {
      elevated = host.window(title);
      QTest::qWait(100);
    }
    QVERIFY2(!elevated.isEmpty() && elevated != sheet,
             qPrintable("no elevated sheet:\n" + host.output() + host.errors()));
    QVERIFY(host.click(elevated, 100, 68));
    QVERIFY(host.click(elevated, 248, 306));
    QVERIFY2(host.gone(title),
             qPrintable("OK left a sheet open:\n" + host.output() + host.errors()));
    QVERIFY(host.keys(centre, "ctrl+q"));
    QCOMPARE(host.finish(), 0);
    const QString output = host.output() + host.errors();
    for (
        const char* line :
        {"elevated: server started endpoint=\"SystemSettingsServer::00000",
         R"(elevated: reg write HKCU "SOFTWARE\\Vigil Suite\\Control Center\\1.0" "ShowOnStartup" dword 0)",
         "elevated: call Fingerprints.OnSheetClosed 1", "elevated: server stopped",
         "call Fingerprints.OnSheetClosed 0"})
      QVERIFY2(output.contains(line), qPrintable(QString(line) + " missing from:\n" + output));
    // Qt of the elevated process ends on the thread that served the sheet, where its timers live.
    QVERIFY2(!output.contains("QObject::"), qPrintable(output));
  }
};

// Xvfb picks a free display and writes its number into a pipe once it is ready; the application
// connects to it from the start. Started without a shell, and ended with the test.
int main(int argc, char** argv) {
  int ready[2];
  if (pipe(ready) != 0) return 1;
  const std::string fd = std::to_string(ready[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd",   fd,          "-screen",
                                   "0",    "1280x1024x24", "-nolisten", "tcp"};
  std::vector<char*> argv_xvfb;
  for (auto& a : args) argv_xvfb.push_back(a.data());
  argv_xvfb.push_back(nullptr);
  pid_t xvfb = 0;
  if (posix_spawnp(&xvfb, "Xvfb", nullptr, nullptr, argv_xvfb.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start Xvfb (scripts/setup.sh installs it)\n");
    return 1;
  }
  close(ready[1]);
  std::string display;
  char c = 0;
  while (read(ready[0], &c, 1) == 1 && c != '\n') display += c;
  close(ready[0]);
  int code = 1;
  if (display.empty()) {
    std::fprintf(stderr, "Xvfb gave no display number\n");
  } else {
    setenv("DISPLAY", (":" + display).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    FundGuiXvfbTest test;
    code = QTest::qExec(&test, argc, argv);
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return code;
}

#include "fund_gui_xvfb_test.moc"
