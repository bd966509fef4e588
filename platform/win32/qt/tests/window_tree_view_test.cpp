// The stand-in's windows on screen, offscreen: the widgets follow the windows' state after a
// refresh, and what a person does reaches the window as the message the platform would queue.
#include "win32/qt/window_tree_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <vector>

#include "win32/dialog.h"
#include "win32/prsht.h"

namespace {

// A dialog with a button, a check box and a label; the commands and closes it hears recorded.
struct Dialog {
  Dialog() {
    window = win32::CreateWindowEx(0, "#32770", "Settings", win32::WS_POPUP | win32::WS_CAPTION, 0,
                                   0, 300, 200, 0, 0);
    push = win32::CreateWindowEx(0, "BUTTON", "&Apply",
                                 win32::WS_CHILD | win32::WS_VISIBLE | win32::BS_DEFPUSHBUTTON, 200,
                                 160, 75, 23, window, 12);
    check = win32::CreateWindowEx(0, "BUTTON", "Start with Windows",
                                  win32::WS_CHILD | win32::WS_VISIBLE | win32::BS_AUTOCHECKBOX, 10,
                                  10, 200, 20, window, 108);
    label = win32::CreateWindowEx(0, "STATIC", "&General", win32::WS_CHILD | win32::WS_VISIBLE, 10,
                                  40, 200, 20, window, 5);
    win32::SetWindowProc(
        window, [this](win32::HWND, win32::UINT message, win32::WPARAM wParam, win32::LPARAM) {
          if (message == win32::WM_COMMAND) commands.push_back(win32::LOWORD(wParam));
          if (message == win32::WM_CLOSE) ++closes;
          return win32::LRESULT{0};
        });
  }
  ~Dialog() { win32::DestroyWindow(window); }
  // Dispatches what the person's actions posted, as the modal loop does.
  void pump() {
    win32::MSG message;
    while (win32::PeekMessage(&message)) win32::DispatchMessage(message);
  }
  win32::HWND window, push, check, label;
  std::vector<int> commands;
  int closes = 0;
};

}  // namespace

class WindowTreeViewTest : public QObject {
  Q_OBJECT

 private slots:
  void widgetsFollowTheWindowsAfterARefresh() {
    Dialog d;
    win32::qt::WindowTreeView view(d.window);
    QCOMPARE(view.windowTitle(), QString("Settings"));
    QCOMPARE(view.size(), QSize(300, 200));
    auto* push = qobject_cast<QPushButton*>(view.widget_of(d.push));
    auto* check = qobject_cast<QCheckBox*>(view.widget_of(d.check));
    auto* label = qobject_cast<QLabel*>(view.widget_of(d.label));
    QVERIFY(push && check && label);
    QCOMPARE(push->geometry(), QRect(200, 160, 75, 23));
    QVERIFY(push->isDefault());
    QCOMPARE(label->text(), QString("General"));  // the mnemonic mark is not shown
    win32::SetWindowText(d.push, "OK");
    win32::EnableWindow(d.check, win32::FALSE);
    win32::SendMessage(d.check, win32::BM_SETCHECK, win32::BST_CHECKED, 0);
    win32::SendMessage(d.push, win32::BCM_SETSHIELD, 0, 1);
    win32::SetWindowPos(d.label, 0, 10, 60, 0, 0, win32::SWP_NOSIZE | win32::SWP_NOZORDER);
    win32::ShowWindow(d.label, win32::SW_HIDE);
    QVERIFY(view.refresh());
    QCOMPARE(push->text(), QString("OK"));
    QVERIFY(!push->icon().isNull());
    QVERIFY(!check->isEnabled());
    QVERIFY(check->isChecked());
    QCOMPARE(label->geometry().topLeft(), QPoint(10, 60));
    QVERIFY(label->isHidden());
    win32::DestroyWindow(d.label);
    QVERIFY(view.refresh());
    QVERIFY(!view.widget_of(d.label));
  }

  void dialogUnitTextsFitInTheDialogFace() {
    // The longest check boxes of the settings sheet's General page, sized in dialog units as its
    // templates size them: the face the dialog face is drawn in must not cut them.
    struct Case {
      short width;
      const char* text;
    } const cases[] = {
        {198, "Control Center beim Starten von Windows anzeigen"},
        {198, "Controlecentrum weergeven wanneer Windows wordt gestart"},
        {217, "Afficher le &Centre de contrôle lors du démarrage de Windows"},
        {217, "Käynnistä Ohjauskeskus Windowsin käynnistyksen yhteydessä"},
    };
    for (const Case& c : cases) {
      win32::DLGTEMPLATE dialog;
      dialog.style = win32::WS_POPUP | win32::WS_CAPTION | win32::DS_SETFONT;
      dialog.cx = 245;
      dialog.cy = 40;
      dialog.font = "MS Shell Dlg";
      dialog.pointSize = 8;
      dialog.items.push_back({win32::WS_CHILD | win32::WS_VISIBLE | win32::BS_AUTOCHECKBOX, 0, 10,
                              18, c.width, 10, 108, "BUTTON", c.text});
      win32::HWND window = win32::CreateDialogIndirectParam(dialog, 0, nullptr, 0);
      {
        win32::qt::WindowTreeView view(window);
        auto* check = qobject_cast<QCheckBox*>(view.widget_of(win32::GetDlgItem(window, 108)));
        QVERIFY(check);
        QVERIFY2(check->sizeHint().width() <= check->width(), c.text);
      }
      win32::DestroyWindow(window);
    }
  }

  void aPersonsActionsArePostedOnce() {
    Dialog d;
    win32::qt::WindowTreeView view(d.window);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int inputs = 0;
    view.after_input = [&] { ++inputs; };
    QTest::mouseClick(view.widget_of(d.check), Qt::LeftButton, {}, QPoint(5, 10));
    QTest::mouseClick(view.widget_of(d.push), Qt::LeftButton);
    QVERIFY(d.commands.empty());  // posted, not yet taken by the window's loop
    d.pump();
    QCOMPARE(d.commands, (std::vector<int>{108, 12}));
    QCOMPARE(win32::SendMessage(d.check, win32::BM_GETCHECK, 0, 0),
             win32::LRESULT{win32::BST_CHECKED});
    view.refresh();
    QVERIFY(qobject_cast<QCheckBox*>(view.widget_of(d.check))->isChecked());
    QTest::keyClick(&view, Qt::Key_Return);  // the default button
    QTest::keyClick(&view, Qt::Key_Escape);
    view.close();
    d.pump();
    QCOMPARE(d.commands, (std::vector<int>{108, 12, 12, win32::IDCANCEL}));
    QCOMPARE(d.closes, 1);
    QCOMPARE(inputs, 5);
    win32::EnableWindow(d.push, win32::FALSE);  // a disabled button takes no click
    view.refresh();
    QTest::mouseClick(view.widget_of(d.push), Qt::LeftButton);
    d.pump();
    QCOMPARE(d.commands.size(), 4u);
  }
};

QTEST_MAIN(WindowTreeViewTest)
#include "window_tree_view_test.moc"
