// A data window in a table, offscreen: a user's cell edit is one itemchanged, a refused value
// shows the stored one again, and the window's own changes show without an event.
#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "pb/datawindow.h"
#include "pb/qt/views.h"
#include "ui/qt/window_view.h"

// A user's edit of a decimal cell raises on_item_changed exactly once, and a refused entry shows
// the stored value again. Changes the program makes itself update the table without raising that
// event.
class DataWindowViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { pb::qt::register_views(); }

  void cellEditsAreItemChangedOnce() {
    pb::Transaction t;
    QVERIFY(t.connect());
    t.execute_immediate(
        "CREATE TABLE amounts (id TEXT PRIMARY KEY, amount DECIMAL(18,2), label TEXT);"
        "INSERT INTO amounts VALUES ('1', 10.10, '甲'), ('2', 0.20, '乙');");
    t.commit();
    pb::register_dataobject({"d_amounts",
                             "SELECT id, amount, label FROM amounts ORDER BY id",
                             {{"id", pb::ColumnType::String, "id", false, true},
                              {"amount", pb::ColumnType::Decimal, "amount", true, false},
                              {"label", pb::ColumnType::String, "label", true, false}},
                             "amounts"});
    ui::Window w("w");
    w.set_rect({0, 0, 2400, 1000});
    auto* dw = w.add<pb::DataWindow>("dw_1");
    dw->set_rect({0, 0, 2000, 800});
    dw->set_dataobject("d_amounts");
    dw->set_trans_object(t);
    std::vector<std::string> changes;
    dw->on_item_changed = [&](long row, const std::string& column, const std::string& text) {
      changes.push_back(std::to_string(row) + " " + column + " " + text);
    };
    // The rows are retrieved before the view exists; the checks below show that the table still
    // lists them.
    dw->retrieve();

    ui::qt::WindowView view(w);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The window is made active so that the cell editor opened below becomes the focus widget.
    QApplication::setActiveWindow(&view);
    QVERIFY(QTest::qWaitForWindowActive(&view));
    auto* table = qobject_cast<QTableWidget*>(view.view("dw_1")->widget());
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 1)->text(), QString("10.10"));
    QCOMPARE(table->item(1, 2)->text(), QString("乙"));
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));

    // Opens the cell's editor, replaces its whole text and commits it with Return, as a user
    // would.
    auto edit_cell = [&](int row, int column, const QString& text) {
      table->setCurrentCell(row, column);
      table->editItem(table->item(row, column));
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      QVERIFY(editor);
      editor->selectAll();
      QTest::keyClicks(editor, text);
      QTest::keyClick(editor, Qt::Key_Return);
      QCoreApplication::processEvents();  // the table takes the editor's text in a queued call
    };
    // The callback receives the typed text "3.5", while the column stores and shows "3.50".
    // Redrawing the table does not raise a second event.
    edit_cell(1, 1, "3.5");
    QCOMPARE(changes, std::vector<std::string>{"2 amount 3.5"});
    QCOMPARE(dw->get_item_string(2, "amount"), std::string("3.50"));
    QCOMPARE(table->item(1, 1)->text(), QString("3.50"));

    // "abc" is no decimal, so the edit is refused: no event is added, and the table shows the
    // stored "10.10" again.
    edit_cell(0, 1, "abc");
    QCOMPARE(changes.size(), size_t{1});
    QCOMPARE(table->item(0, 1)->text(), QString("10.10"));

    // set_item and insert_row do not go through edit_by_user, so the change count stays at one.
    // insert_row(0) appends, which makes three rows.
    dw->set_item(1, "label", "丙");
    long row = dw->insert_row(0);
    dw->set_item(row, "id", "3");
    QCOMPARE(table->item(0, 2)->text(), QString("丙"));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(changes.size(), size_t{1});
  }
};

QTEST_MAIN(DataWindowViewTest)
#include "datawindow_view_test.moc"
