// The suite's window and its account look-up, offscreen: a click reaches the host once, with the
// session the person chose; what the host holds shows without any call.
#include "suite_window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <string>
#include <vector>

#include "account_pick.h"
#include "database.h"
#include "suite.h"

namespace {

// The host's side: the session it holds, and every call the window makes, in order.
struct FakeHost {
  // The three lambdas capture this, so a FakeHost must stay where it was built for as long as a
  // window uses its calls.
  FakeHost() {
    calls.session = [this] { return held; };
    calls.sign_in = [this](const ledgerhost::GuiSession& s) {
      heard.push_back("sign_in " + s.user + " " + s.language + " " + s.subsystem);
    };
    // Returns the current failure, so a test can change it between clicks; empty means the call
    // succeeded.
    calls.run = [this](const std::string& method) {
      heard.push_back("run " + method);
      return failure;
    };
  }
  // The session handed to a window at construction; a test may replace it before building one.
  ledgerhost::GuiSession held{"manager", "CHS", "GL"};
  std::string failure;
  std::vector<std::string> heard;
  ledgerhost::GuiCalls calls;
};

using Heard = std::vector<std::string>;

}  // namespace

class SuiteWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // A fresh in-memory store for every test, holding the company name the window shows.
    suite::Suite::Get().Reset(":memory:");
    suite::Suite::Get().db().Exec(
        "INSERT INTO t_SystemProfile (FCategory, FKey, FValue, FReadonly) VALUES "
        "('General', 'CompanyName', '泓岳示范公司', 0)");
  }

  void theHostsSessionShowsWithoutACall() {
    FakeHost host;
    host.held = {"张三", "CHT", "JS"};
    ledgerhost::gui::SuiteWindow window(host.calls);
    QCOMPARE(window.user()->currentText(), QString("张三"));
    QCOMPARE(window.language()->currentData().toString(), QString("CHT"));
    QCOMPARE(window.subsystem()->currentData().toString(), QString("JS"));
    bool named = false;
    // The name label is found by its text among all child labels, since the window has no getter
    // for it.
    for (QLabel* label : window.findChildren<QLabel*>()) named |= label->text() == "泓岳示范公司";
    QVERIFY(named);
    // Building the window only reads the session; it neither signs in nor runs anything.
    QVERIFY(host.heard.empty());
  }

  void eachButtonSignsInWithTheChosenSessionAndCallsOnce() {
    struct Case {
      const char* button;
      Heard heard;
    } const cases[] = {
        {"system", {"sign_in admin EN JS", "run SystemSetting"}},
        {"adjust", {"sign_in admin EN JS", "run AdjustPeriodOpen"}},
    };
    // Each case gets its own host and window, so calls heard in one case never appear in the next.
    for (const Case& c : cases) {
      FakeHost host;
      ledgerhost::gui::SuiteWindow window(host.calls);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      // What the person chooses stays in the window until a button asks for it.
      window.user()->setEditText("admin");
      window.language()->setCurrentIndex(window.language()->findData("EN"));
      window.subsystem()->setCurrentIndex(window.subsystem()->findData("JS"));
      QVERIFY(host.heard.empty());
      QPushButton* button =
          std::string(c.button) == "system" ? window.system_setting() : window.adjust_periods();
      QTest::mouseClick(button, Qt::LeftButton);
      // Exactly two calls, sign-in first, carrying the typed user and the chosen codes.
      QCOMPARE(host.heard, c.heard);
      // The window is enabled again after the call, and with an empty failure the status stays
      // empty.
      QVERIFY(window.isEnabled());
      QCOMPARE(window.status()->text(), QString());
    }
  }

  void aCallThatFailsShowsItsErrorUntilTheNextCall() {
    FakeHost host;
    host.failure = R"(error number=5 description="无效的过程调用" source="LedgerParamLib")";
    ledgerhost::gui::SuiteWindow window(host.calls);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.system_setting(), Qt::LeftButton);
    // The failure text is shown exactly as the host returned it.
    QCOMPARE(window.status()->text(), QString::fromStdString(host.failure));
    QVERIFY(window.isEnabled());
    host.failure.clear();
    QTest::mouseClick(window.adjust_periods(), Qt::LeftButton);
    QCOMPARE(window.status()->text(), QString());
    // Two clicks, each heard as a sign-in and a run, make 4 entries.
    QCOMPARE(host.heard.size(), 4u);
  }

  void theLookUpSelectsTheRememberedAccountAndPicksOnce() {
    // Two top-level accounts, 3131 and 3141, with 3141.01 under 3141.
    suite::Suite::Get().db().Exec(
        "INSERT INTO t_Account (FAccountID, FNumber, FName, FLevel, FGroupID, FDetailID) VALUES "
        "(3141, '3141', '利润分配', 1, 304, 0), (3142, '3141.01', '未分配利润', 2, 304, 0), "
        "(3131, '3131', '本年利润', 1, 303, 0)");
    struct Case {
      const char* remembered;
      const char* selected;
    } const cases[] = {
        {"3141.01", "3141.01"},
        {"3131,3141", "3131"},  // a list: its first account
        {"9999", "3131"},       // none: the first of the chart
    };
    // For "9999" no account matches, so the first top-level item is selected; sorted by number,
    // that is 3131, which comes before 3141.
    for (const Case& c : cases) {
      ledgerhost::gui::AccountPick pick(c.remembered);
      auto* tree = pick.findChild<QTreeWidget*>();
      QVERIFY(tree);
      QCOMPARE(tree->currentItem()->text(0), QString(c.selected));
      // Building the dialog selects an account but does not pick it.
      QCOMPARE(pick.picked(), std::string());
    }
    // A double-click picks; the under-account hangs below the one it extends.
    ledgerhost::gui::AccountPick pick("3141");
    auto* tree = pick.findChild<QTreeWidget*>();
    QTreeWidgetItem* under =
        tree->findItems("3141.01", Qt::MatchExactly | Qt::MatchRecursive).front();
    QCOMPARE(under->parent()->text(0), QString("3141"));
    int accepted = 0;
    // Counts accepted signals to show that the double-click accepts exactly once.
    connect(&pick, &QDialog::accepted, [&] { ++accepted; });
    pick.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pick));
    // A double-click: its first press selects, its second opens.
    const QPoint at = tree->visualItemRect(under).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(pick.picked(), std::string("3141.01"));
    QCOMPARE(accepted, 1);
  }
};

QTEST_MAIN(SuiteWindowTest)
#include "suite_window_test.moc"
