// The control centre's window, offscreen: what the settings object says shows without a run; a
// click runs Show once and shows what it wrote or why it failed.
#include "control_centre.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <string>
#include <vector>

namespace {

// The host's side: what it answers, and how often each call was made.
struct FakeHost {
  // Each lambda counts its call and answers from the public fields. A test can change an answer by
  // assigning a field at any time before the call that reads it, even after the window exists.
  FakeHost() {
    calls.available = [this](std::string& error) {
      ++asked;
      error = broken;
      return available;
    };
    calls.show = [this] {
      ++shown;
      return failure;
    };
    calls.written = [this] { return lines; };
  }
  bool available = true;
  std::string broken, failure;
  std::vector<std::string> lines;
  int asked = 0, shown = 0;
  fingerhost::GuiCalls calls;
};

// True when any label under the window has exactly this text. This finds the availability label
// and the status label alike.
bool shows(const QWidget& window, const QString& text) {
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->text() == text) return true;
  return false;
}

}  // namespace

class ControlCentreTest : public QObject {
  Q_OBJECT

 private slots:
  void whatTheSettingsObjectSaysShowsWithoutARun() {
    struct Case {
      bool available;
      const char* broken;
      QString says;
    } const cases[] = {
        {true, "", "System Settings are offered on this computer."},
        {false, "", "System Settings are not offered on this computer."},
        {false, "no settings object", "System Settings cannot be asked: no settings object"},
    };
    for (const Case& c : cases) {
      FakeHost host;
      host.available = c.available;
      host.broken = c.broken;
      fingerhost::gui::ControlCentre window(host.calls);
      QVERIFY2(shows(window, c.says), qPrintable(c.says));
      QCOMPARE(window.settings_button()->isEnabled(), c.available);
      // The constructor asks for availability exactly once and never runs show, whatever the
      // answer.
      QCOMPARE(host.asked, 1);
      QCOMPARE(host.shown, 0);
    }
  }

  void aClickRunsShowOnceAndShowsWhatItWrote() {
    FakeHost host;
    fingerhost::gui::ControlCentre window(host.calls);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* written = window.findChild<QPlainTextEdit*>();
    // Before any click the box holds only its placeholder, which toPlainText does not return.
    QVERIFY(written->toPlainText().isEmpty());
    // The lines are set only after the window exists, because the window reads written() after a
    // click's show and not before.
    host.lines = {
        R"(reg write HKCU "SOFTWARE\\Vigil Suite\\Control Center\\1.0" "ShowOnStartup" dword 0)"};
    QTest::mouseClick(window.settings_button(), Qt::LeftButton);
    QCOMPARE(host.shown, 1);
    QCOMPARE(written->toPlainText(), QString::fromStdString(host.lines.front()));
    // The button is enabled again once show has returned.
    QVERIFY(window.settings_button()->isEnabled());
    // A run that wrote nothing says so; one that failed says why.
    host.lines.clear();
    // The failure text reaches the status label unchanged, so shows can find it by exact match.
    host.failure = "error code=0xE7210002 text=\"\"";
    QTest::mouseClick(window.settings_button(), Qt::LeftButton);
    QCOMPARE(host.shown, 2);
    // An empty written() list is shown as "(none)" rather than as an empty box.
    QCOMPARE(written->toPlainText(), QString("(none)"));
    QVERIFY(shows(window, QString::fromStdString(host.failure)));
  }

  void theQuitKeysCloseTheWindow() {
    FakeHost host;
    fingerhost::gui::ControlCentre window(host.calls);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Ctrl+Q reaches the window's QShortcut, which closes it without running show.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window.isVisible());
    QCOMPARE(host.shown, 0);
  }
};

QTEST_MAIN(ControlCentreTest)
#include "control_centre_test.moc"
