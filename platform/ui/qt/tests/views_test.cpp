// Each control kind in a real widget, offscreen: what the user does raises the model's event
// once, and what a window's script changes shows at once without raising anything.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "ui/button.h"
#include "ui/drop_down_list.h"
#include "ui/edit.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/language.h"
#include "ui/qt/scale.h"
#include "ui/qt/style.h"
#include "ui/qt/window_view.h"
#include "ui/static_text.h"
#include "ui/toggle.h"
#include "ui/tree_view.h"

namespace {

// Stops the whole run through qFatal if the named control's widget is not a W, since every later
// check on it would be meaningless.
template <class W>
W* widget_of(ui::qt::WindowView& view, const char* name) {
  auto* w = qobject_cast<W*>(view.view(name)->widget());
  if (!w) qFatal("%s has the wrong widget", name);
  return w;
}

// A window shown and active, so that focus, mnemonics and default buttons behave as on a desktop.
ui::Window& sized(ui::Window& w) {
  // A window whose rect was never set would be sized to zero pixels, so it gets 2400 by 1600 units
  // instead.
  if (w.rect().width == 0) w.set_rect({0, 0, 2400, 1600});
  return w;
}

// after_events counts how often WindowView::user_event ran the after_event hook, that is, how many
// user events reached the model. A failure to expose or activate only warns, so the checks that
// follow report what went wrong.
struct Shown {
  explicit Shown(ui::Window& w) : view(sized(w)) {
    view.after_event = [this] { ++after_events; };
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) qWarning("window was not exposed");
    QApplication::setActiveWindow(&view);
    if (!QTest::qWaitForWindowActive(&view)) qWarning("window did not become active");
  }
  ui::qt::WindowView view;
  int after_events = 0;
};

}  // namespace

class ViewsTest : public QObject {
  Q_OBJECT

 private slots:
  // to_pixels scales both edges. In the second case the right edge, at 37 + 750 = 787 units, lands
  // on pixel 172, so the width is 172 - 8 = 164.
  void layoutUnitsScaleToPixels() {
    struct Case {
      ui::Rect units;
      QRect pixels;
    } const cases[] = {
        {{0, 0, 3278, 1816}, {0, 0, 717, 454}},
        {{37, 32, 750, 400}, {8, 8, 164, 100}},
        {{320, 400, 640, 80}, {70, 100, 140, 20}},
    };
    for (const Case& c : cases) QCOMPARE(ui::qt::to_pixels(c.units), c.pixels);
  }

  void chineseFaceMapsToAnInstalledFontWithTheGlyphs() {
    QFont font = ui::qt::to_qfont(ui::Font{});
    QVERIFY2(QFontDatabase::hasFamily(font.family()), qPrintable(font.family()));
    QCOMPARE(font.pointSize(), 9);
    QFontMetrics metrics(font);
    // The char32_t string literal ends in a zero character, which the check lets through.
    for (char32_t c : U"系统参数设置保存退出互助金管理") QVERIFY(c == 0 || metrics.inFontUcs4(c));
    // The host's colour keeps red in its low byte, so 0x0000FF is pure red.
    QCOMPARE(ui::qt::to_qcolor(0x0000FF), QColor(255, 0, 0));
    QVERIFY(!ui::qt::to_qcolor(-1).isValid());
    QVERIFY(!ui::qt::to_qcolor(67108864).isValid());  // a system colour keeps the style's
  }

  void staticTextGroupBoxAndUnknownKindsShowTheirText() {
    ui::Window w("w");
    auto* st = w.add<ui::StaticText>("st_1");
    auto* gb = w.add<ui::GroupBox>("gb_1");
    // olecontrol is a kind with no view of its own; it is expected to show as a QLabel made by
    // make_unknown_view.
    auto* odd = w.add<ui::Control>("ole_1", "olecontrol");
    st->set_rect({320, 400, 640, 80});
    Shown s(w);
    // Every change below is made after the window is shown, so each one must reach its widget
    // through the control's on_changed hook.
    st->set_text("起始日期：");
    gb->set_text("互助金管理");
    odd->set_text("控件");
    QCOMPARE(widget_of<QLabel>(s.view, "st_1")->text(), QString("起始日期："));
    // The same units as the third layoutUnitsScaleToPixels case give the same pixels.
    QCOMPARE(widget_of<QLabel>(s.view, "st_1")->geometry(), QRect(70, 100, 140, 20));
    QCOMPARE(widget_of<QGroupBox>(s.view, "gb_1")->title(), QString("互助金管理"));
    QCOMPARE(widget_of<QLabel>(s.view, "ole_1")->text(), QString("控件"));
    st->set_text_color(0x0000FF);
    // A negative size is in points, so -12 becomes a 12 point face; the face name goes through
    // resolve_face.
    st->set_font({"宋体", -12, true});
    QCOMPARE(widget_of<QLabel>(s.view, "st_1")->palette().color(QPalette::WindowText),
             QColor(255, 0, 0));
    QCOMPARE(widget_of<QLabel>(s.view, "st_1")->font().pointSize(), 12);
    QVERIFY(widget_of<QLabel>(s.view, "st_1")->font().bold());
    st->set_visible(false);
    QVERIFY(widget_of<QLabel>(s.view, "st_1")->isHidden());
    QCOMPARE(s.after_events, 0);
  }

  void windowTakesTitleSizeAndIcon() {
    ui::Window w("w_syspro");
    w.set_title("系统参数设置");
    w.set_rect({0, 0, 3278, 1816});
    w.set_icon("AppIcon!");
    // The window is never shown here, so the constructor alone applies title, size and icon. 3278
    // by 1816 units become 717 by 454 pixels, as in the first scaling case.
    ui::qt::WindowView view(w);
    QCOMPARE(view.windowTitle(), QString("系统参数设置"));
    QCOMPARE(view.size(), QSize(717, 454));
    QVERIFY(!view.windowIcon().isNull());
    w.set_title("已变更");
    // Control changes arrive through on_changed, but the title is read again only when sync_window
    // is called.
    view.sync_window();
    QCOMPARE(view.windowTitle(), QString("已变更"));
  }

  void singleLineEditRaisesModifiedOnceWhenLeftChanged() {
    ui::Window w("w");
    auto* sle = w.add<ui::SingleLineEdit>("sle_1");
    auto* other = w.add<ui::SingleLineEdit>("sle_2");
    sle->set_tab_order(10);
    other->set_tab_order(20);
    int modified = 0;
    sle->on_modified = [&] { ++modified; };
    Shown s(w);
    auto* line = widget_of<QLineEdit>(s.view, "sle_1");
    line->setFocus();
    QTest::keyClicks(line, "500");
    QCOMPARE(modified, 0);  // still typing
    // Moving the focus away is what commits the edit: modified is counted once and the model holds
    // the typed text.
    widget_of<QLineEdit>(s.view, "sle_2")->setFocus();
    QCOMPARE(modified, 1);
    QCOMPARE(sle->text(), std::string("500"));
    // Entering the edit and leaving it again without typing must raise nothing.
    line->setFocus();
    widget_of<QLineEdit>(s.view, "sle_2")->setFocus();
    QCOMPARE(modified, 1);  // left unchanged
    // set_text and set_read_only are script changes: the widget follows at once and modified stays
    // at 1.
    sle->set_text("800");
    QCOMPARE(line->text(), QString("800"));
    sle->set_read_only(true);
    QVERIFY(line->isReadOnly());
    QCOMPARE(modified, 1);
  }

  void maskedEditPutsBackTextThatDoesNotFit() {
    ui::Window w("w");
    auto* em = w.add<ui::MaskedEdit>("em_1");
    em->set_mask("yyyy-mm-dd");
    em->set_drop_down_calendar(true);
    em->set_text("2026-01-01");
    int modified = 0;
    em->on_modified = [&] { ++modified; };
    Shown s(w);
    auto* line = widget_of<QLineEdit>(s.view, "em_1");
    // The mask is expected as the line's placeholder text.
    QCOMPARE(line->placeholderText(), QString("yyyy-mm-dd"));
    line->setFocus();
    line->selectAll();
    // 30 February is not a date, so Return raises nothing and the line goes back to the model's
    // 2026-01-01.
    QTest::keyClicks(line, "2026-02-30");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(modified, 0);
    QCOMPARE(line->text(), QString("2026-01-01"));
    line->selectAll();
    // A valid date is taken on Return, without leaving the field, and raises modified once.
    QTest::keyClicks(line, "2026-12-31");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(modified, 1);
    QCOMPARE(em->text(), std::string("2026-12-31"));
  }

  void multiLineEditRaisesModifiedWhenLeft() {
    ui::Window w("w");
    auto* mle = w.add<ui::MultiLineEdit>("mle_1");
    auto* sle = w.add<ui::SingleLineEdit>("sle_1");
    mle->set_tab_order(10);
    sle->set_tab_order(20);
    int modified = 0;
    mle->on_modified = [&] { ++modified; };
    Shown s(w);
    auto* text = widget_of<QPlainTextEdit>(s.view, "mle_1");
    text->setFocus();
    text->insertPlainText("备注");  // typed through an input method
    // Leaving the edit commits the inserted text with one modified event, although no key was
    // pressed.
    widget_of<QLineEdit>(s.view, "sle_1")->setFocus();
    QCOMPARE(modified, 1);
    QCOMPARE(mle->text(), std::string("备注"));
    // A script change replaces the text without raising modified.
    mle->set_text("另一行");
    QCOMPARE(text->toPlainText(), QString("另一行"));
    QCOMPARE(modified, 1);
  }

  void checkBoxClickTogglesOnceAndScriptChangesAreSilent() {
    ui::Window w("w");
    auto* cbx = w.add<ui::CheckBox>("cbx_1");
    cbx->set_rect({0, 0, 600, 72});
    cbx->set_text("制单和审核允许同一个人");
    int clicked = 0;
    bool seen = false;
    cbx->on_clicked = [&] {
      ++clicked;
      // The handler sees the model already checked, so the model is updated before on_clicked
      // runs.
      seen = cbx->checked();
    };
    Shown s(w);
    auto* box = widget_of<QCheckBox>(s.view, "cbx_1");
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(clicked, 1);
    QVERIFY(seen);
    QVERIFY(box->isChecked());
    cbx->set_checked(false);
    QVERIFY(!box->isChecked());
    QCOMPARE(clicked, 1);
    // One mouse click is one user event; set_checked adds none.
    QCOMPARE(s.after_events, 1);
  }

  void radioButtonsFollowTheModelsGroups() {
    ui::Window w("w");
    // The third argument is the group name. Buttons are exclusive only within a group, so rb_3 in
    // g2 stays checked through the clicks on g1.
    auto* a = w.add<ui::RadioButton>("rb_1", "g1");
    auto* b = w.add<ui::RadioButton>("rb_2", "g1");
    auto* c = w.add<ui::RadioButton>("rb_3", "g2");
    int y = 0;
    for (auto* rb : {a, b, c}) {
      rb->set_rect({0, y += 100, 600, 72});
      rb->set_text("全部现收");
    }
    std::vector<std::string> clicks;
    // Each handler records its button's name, so the list shows both the order and the count of
    // clicks.
    for (auto* rb : {a, b, c}) rb->on_clicked = [&clicks, rb] { clicks.push_back(rb->name()); };
    c->set_checked(true);
    Shown s(w);
    auto* ra = widget_of<QRadioButton>(s.view, "rb_1");
    auto* rb = widget_of<QRadioButton>(s.view, "rb_2");
    auto* rc = widget_of<QRadioButton>(s.view, "rb_3");
    QTest::mouseClick(ra, Qt::LeftButton);
    QTest::mouseClick(rb, Qt::LeftButton);
    QTest::mouseClick(rb, Qt::LeftButton);  // clicking a checked button keeps it checked
    QCOMPARE(clicks, (std::vector<std::string>{"rb_1", "rb_2", "rb_2"}));
    QVERIFY(!ra->isChecked());
    QVERIFY(rb->isChecked());
    QVERIFY(rc->isChecked());  // another group is untouched
    // A script check of rb_1 unchecks rb_2 in its group without raising a click.
    a->set_checked(true);
    QVERIFY(ra->isChecked());
    QVERIFY(!rb->isChecked());
    QCOMPARE(clicks.size(), size_t{3});
  }

  // Both button kinds are expected to be QPushButtons with the same behaviour.
  void buttonsClickOnceByMouseMnemonicAndDefault_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("command") << "commandbutton";
    QTest::newRow("picture") << "picturebutton";
  }
  void buttonsClickOnceByMouseMnemonicAndDefault() {
    QFETCH(QString, kind);
    ui::Window w("w");
    auto* sle = w.add<ui::SingleLineEdit>("sle_1");
    ui::Button* cb = kind == "commandbutton"
                         ? static_cast<ui::Button*>(w.add<ui::CommandButton>("cb_1"))
                         : w.add<ui::PictureButton>("cb_1");
    // &S marks Alt+S as the mnemonic; the text is expected on the widget unchanged.
    cb->set_text("保存(&S)");
    cb->set_default(true);
    cb->set_rect({0, 200, 400, 112});
    sle->set_tab_order(10);
    cb->set_tab_order(20);
    std::vector<std::string> events;
    sle->on_modified = [&] { events.push_back("modified " + sle->text()); };
    cb->on_clicked = [&] { events.push_back("clicked"); };
    Shown s(w);
    auto* push = widget_of<QPushButton>(s.view, "cb_1");
    QCOMPARE(push->text(), QString("保存(&S)"));
    QVERIFY(push->isDefault());
    QTest::mouseClick(push, Qt::LeftButton);
    QCOMPARE(events, (std::vector<std::string>{"clicked"}));

    // Enter in an edit presses the default button; the edit's text reaches the model first.
    auto* line = widget_of<QLineEdit>(s.view, "sle_1");
    line->setFocus();
    QTest::keyClicks(line, "1");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(events, (std::vector<std::string>{"clicked", "modified 1", "clicked"}));

    QTest::keyClick(line, Qt::Key_2);
    // Alt+S comes with 2 typed but not yet committed, so the expected events are modified 12 and
    // then clicked.
    QTest::keyClick(line, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(events.size(), size_t{5});  // a mnemonic presses the button visibly first
    QCOMPARE(events[3], std::string("modified 12"));
    QCOMPARE(events[4], std::string("clicked"));

    // A disabled button ignores the mouse, so the count stays at 5.
    cb->set_enabled(false);
    QVERIFY(!push->isEnabled());
    QTest::mouseClick(push, Qt::LeftButton);
    QCOMPARE(events.size(), size_t{5});
  }

  void dropDownListRaisesSelectionChangedOnTheUsersChoiceOnly() {
    ui::Window w("w");
    auto* ddlb = w.add<ui::DropDownList>("ddlb_1");
    for (const char* item : {"现金", "银行", "转账"}) ddlb->add_item(item);
    // Indexes are 1-based: select(1) shows row 0, 现金.
    ddlb->select(1);
    std::vector<int> chosen;
    ddlb->on_selection_changed = [&](int index) { chosen.push_back(index); };
    Shown s(w);
    auto* combo = widget_of<QComboBox>(s.view, "ddlb_1");
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QString("现金"));
    combo->setFocus();
    // Down on a closed list activates row 1, which the view passes to choose_by_user as index 2.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(chosen, std::vector<int>{2});
    QCOMPARE(ddlb->text(), std::string("银行"));
    // A selection or reset by the script updates the widget with its signals blocked, so chosen
    // keeps only the user's choice.
    ddlb->select(3);
    QCOMPARE(combo->currentText(), QString("转账"));
    ddlb->reset();
    QCOMPARE(combo->count(), 0);
    QCOMPARE(chosen, std::vector<int>{2});
  }

  // The host's height of a list includes its dropped-down part; typing into a list that allows it
  // reaches the model once, when the user leaves it.
  void dropDownListShowsItsClosedHeightAndTakesTypedText() {
    ui::Window w("w");
    auto* ddlb = w.add<ui::DropDownList>("ddlb_1");
    auto* sle = w.add<ui::SingleLineEdit>("sle_1");
    // The 600 units include the dropped-down part. The closed widget is capped at the style's size
    // hint, so it is expected to be lower.
    ddlb->set_rect({0, 0, 800, 600});
    sle->set_rect({0, 700, 800, 100});
    for (const char* item : {"生产借款", "生活借款"}) ddlb->add_item(item);
    std::vector<std::string> typed;
    ddlb->on_modified = [&] { typed.push_back(ddlb->text()); };
    Shown s(w);
    auto* combo = widget_of<QComboBox>(s.view, "ddlb_1");
    QVERIFY(combo->height() < ui::qt::to_pixels(ddlb->rect()).height());
    QVERIFY(!combo->isEditable());

    // Turning editing on after the window is shown gives the list its line edit and the
    // editingFinished connection.
    ddlb->set_allow_edit(true);
    QVERIFY(combo->isEditable());
    combo->setFocus();
    QTest::keyClicks(combo->lineEdit(), "loan 9");
    QVERIFY(typed.empty());
    // QTRY_COMPARE waits for the commit that follows the focus leaving the list.
    widget_of<QLineEdit>(s.view, "sle_1")->setFocus();
    QTRY_COMPARE(typed, std::vector<std::string>{"loan 9"});
    // Typed text that matches no item leaves no item selected.
    QCOMPARE(ddlb->selected(), 0);
    // A selection by script shows the item's text without another modified event.
    ddlb->select(2);
    QCOMPARE(combo->currentText(), QString("生活借款"));
    QCOMPARE(typed.size(), size_t{1});
  }

  void treeExpansionPopulatesOnceAndSelectionIsTheUsers() {
    ui::Window w("w");
    auto* tv = w.add<ui::TreeView>("tv_1");
    tv->set_rect({0, 0, 1600, 1600});
    tv->set_lines_at_root(true);
    // Both top-level items have their children flag set, so each shows an expand button before
    // anything is loaded. insert_item_last returns the new item's handle.
    long root = tv->insert_item_last(0, {"101 省", "101", 1, 2, true});
    long other = tv->insert_item_last(0, {"102 省", "102", 1, 2, true});
    int populated = 0;
    std::vector<long> selections;
    // The handler loads one child under the handle being expanded. The test expects it to run only
    // on the first expansion.
    tv->on_item_populate = [&](long h) {
      ++populated;
      tv->insert_item_last(h, {"10101 市", "10101", 1, 2, false});
    };
    tv->on_selection_changed = [&](long, long h) { selections.push_back(h); };
    Shown s(w);
    auto* tree = widget_of<QTreeWidget>(s.view, "tv_1");
    QCOMPARE(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    QCOMPARE(top->text(0), QString("101 省"));
    QCOMPARE(top->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // Clicking the first item makes it current, which the view passes to select_item.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(top).center());
    QCOMPARE(selections, std::vector<long>{root});
    // Right expands the current item. The expansion populates it, and the new child then shows in
    // the widget.
    QTest::keyClick(tree, Qt::Key_Right);
    QCOMPARE(populated, 1);
    QVERIFY(tv->item(root).expanded);
    QCOMPARE(top->childCount(), 1);
    QCOMPARE(top->child(0)->text(0), QString("10101 市"));
    // Collapsing only records the state in the model.
    QTest::keyClick(tree, Qt::Key_Left);
    QVERIFY(!tv->item(root).expanded);
    QTest::keyClick(tree, Qt::Key_Right);
    QCOMPARE(populated, 1);  // loaded once, never again

    // The script's own changes: a new item, a new label, a deleted item.
    tv->insert_item_last(0, {"103 省", "103", 1, 2, false});
    TreeItemLabel(tv, other, "102 新省");
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(1)->text(0), QString("102 新省"));
    tv->delete_item(root);
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("102 新省"));
    // Deleting the selected item raises no selection change, because show_tree blocks the widget's
    // signals.
    QCOMPARE(selections, std::vector<long>{root});
    QCOMPARE(populated, 1);
  }

  void messageBoxShowsTitleTextIconAndButtons() {
    struct Case {
      ui::Buttons buttons;
      QStringList captions;
      int press;  // -1: close with Escape
      ui::Answer answer;
    } const cases[] = {
        {ui::Buttons::Ok, {"确定"}, 0, ui::Answer::Ok},
        {ui::Buttons::YesNo, {"是(&Y)", "否(&N)"}, 0, ui::Answer::Yes},
        {ui::Buttons::YesNo, {"是(&Y)", "否(&N)"}, -1, ui::Answer::No},
        {ui::Buttons::YesNoCancel, {"是(&Y)", "否(&N)", "取消"}, 1, ui::Answer::No},
        {ui::Buttons::OkCancel, {"确定", "取消"}, -1, ui::Answer::Cancel},
    };
    ui::qt::DialogServices services;
    for (const Case& c : cases) {
      QStringList seen;
      QString title, text;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      // A zero-time timer fires inside the modal box's own event loop, so the lambda can read the
      // box and press one of its buttons; ui::message_box returns only after that.
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons()) seen << b->text();
        // Escape gives the box's escape answer: No for Yes/No and Cancel for OK/Cancel.
        if (c.press < 0) {
          QTest::keyClick(box, Qt::Key_Escape);
        } else {
          box->buttons()[c.press]->click();
        }
      });
      ui::Answer answer = ui::message_box("删除确认", "确认删除吗?", ui::Icon::Question, c.buttons);
      QCOMPARE(title, QString("删除确认"));
      QCOMPARE(text, QString("确认删除吗?"));
      QCOMPARE(icon, QMessageBox::Question);
      QCOMPARE(seen, c.captions);
      QCOMPARE(answer, c.answer);
    }
  }

  void messageBoxTakesTheCaptionsOfWhoeverDrawsIt() {
    QStringList seen;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) seen << b->text();
      box->buttons()[1]->click();
    });
    // Captions passed in replace the Chinese ones, while the button order and the answer stay the
    // same: index 1 is No.
    const ui::qt::ButtonCaptions english{"OK", "Cancel", "&Yes", "&No"};
    ui::Answer answer = ui::qt::show_message_box(
        {"Elevation", "Allow?", ui::Icon::Exclamation, ui::Buttons::YesNoCancel}, english);
    QCOMPARE(seen, (QStringList{"&Yes", "&No", "Cancel"}));
    QCOMPARE(answer, ui::Answer::No);
  }

  void messageBoxesAreAtLeastAsWideAsTheirTitle() {
    ui::qt::DialogServices services;
    // A long title with a short text: the box must be wider than the title's text in the
    // application font.
    const QString title = "当前会计期间为：202604 当前会计期间为：202604";
    int width = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      width = box->width();
      box->buttons().front()->click();
    });
    ui::message_box(title.toStdString(), "短", ui::Icon::None);
    QVERIFY(width > QFontMetrics(QApplication::font()).horizontalAdvance(title));
  }

  void qtsOwnTextsAreSimplifiedChinese() {
    // Needs the qtbase_zh_CN catalogue in Qt's translations path. Without it
    // use_simplified_chinese returns false and the test fails with this hint.
    QVERIFY2(ui::qt::use_simplified_chinese(), "qt6-translations-l10n is not installed");
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("取消"));
    QCalendarWidget calendar;
    // use_simplified_chinese also set the default locale, which a newly made calendar takes.
    QCOMPARE(calendar.locale().language(), QLocale::Chinese);
    // monthName counts from 1, so 3 is the third month.
    QCOMPARE(calendar.locale().monthName(3), QString("三月"));
    // The file dialog's own words, which the windows never give.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "&Open"), QString("打开(&O)"));
  }

  void fileDialogFiltersTakeQtsForm() {
    struct Case {
      // host holds description,pattern pairs with ; between the patterns; qt is the expected
      // name-filter string.
      const char* host;
      const char* qt;
    } const cases[] = {
        // A description that names its pattern already shows it once.
        {"升级文件(*.tag),*.tag", "升级文件(*.tag)"},
        {"脚本(*.sql;*.txt),*.sql;*.txt", "脚本(*.sql *.txt)"},
        {"升级文件(旧),*.tag", "升级文件(旧) (*.tag)"},
        {"数据文件,*.dat;*.db,所有文件,*.*", "数据文件 (*.dat *.db);;所有文件 (*.*)"},
        {"没有模式", "没有模式 (*)"},
        {"", ""},
    };
    // Patterns are joined with spaces and pairs with ;;. A description without a pattern gets (*),
    // and an empty filter stays empty.
    for (const Case& c : cases) QCOMPARE(ui::qt::qt_filter(c.host), QString(c.qt));
  }

  void fileDialogsAskModallyAndCancelGivesNothing() {
    ui::qt::DialogServices services;
    QTemporaryDir dir;
    const QString chosen = dir.filePath("升级.tag");
    for (bool accept : {true, false}) {
      QString title;
      QStringList filters;
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        if (accept) {
          dialog->selectFile(chosen);
          QMetaObject::invokeMethod(dialog, "accept");
        } else {
          dialog->reject();
        }
      });
      // The filter is given in the host's form, and the dialog is expected to carry it converted
      // as by qt_filter. Cancelling gives an empty result.
      auto path =
          ui::file_dialog({ui::FileDialogKind::Save, "生成升级文件", "tag", "升级文件,*.tag"});
      QCOMPARE(title, QString("生成升级文件"));
      QCOMPARE(filters, QStringList{"升级文件 (*.tag)"});
      if (accept) {
        QVERIFY(path);
        QCOMPARE(QString::fromStdString(*path), chosen);
      } else {
        QVERIFY(!path);
      }
    }
  }

  void functionKeysAreTheWindowsKeyEvent() {
    ui::Window w("w");
    w.add<ui::SingleLineEdit>("sle_1")->set_tab_order(10);
    Shown s(w);
    std::vector<std::pair<int, int>> keys;
    s.view.on_key = [&](int key, int flags) { keys.emplace_back(key, flags); };
    auto* line = widget_of<QLineEdit>(s.view, "sle_1");
    // The window's event filter takes F1 before the edit sees it, while A stays the edit's own.
    QTest::keyClick(line, Qt::Key_F1);
    QTest::keyClick(line, Qt::Key_A);  // the edit's own
    // Ctrl+Delete sent to the window itself goes through keyPressEvent. The expected pairs are
    // (112, 0) for F1 and (46, 2) for this key with Ctrl.
    QTest::keyClick(&s.view, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(keys, (std::vector<std::pair<int, int>>{{112, 0}, {46, 2}}));
    // Each key handed to on_key ran as one user event.
    QCOMPARE(s.after_events, 2);
  }

  void tabOrderFollowsTheModel() {
    ui::Window w("w");
    auto* first = w.add<ui::SingleLineEdit>("sle_1");
    auto* skipped = w.add<ui::SingleLineEdit>("sle_2");
    auto* second = w.add<ui::SingleLineEdit>("sle_3");
    first->set_tab_order(20);
    second->set_tab_order(10);
    // Tab order 0 takes sle_2 out of the sequence but keeps it reachable by a click.
    skipped->set_tab_order(0);
    Shown s(w);
    auto* line1 = widget_of<QLineEdit>(s.view, "sle_1");
    auto* line3 = widget_of<QLineEdit>(s.view, "sle_3");
    QCOMPARE(widget_of<QLineEdit>(s.view, "sle_2")->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(QApplication::focusWidget(), line3);  // the window opens on its first control
    QTest::keyClick(line3, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), line1);
    second->set_tab_order(30);  // now after sle_1
    // The new order takes effect through on_changed, so Tab from sle_1 now goes to sle_3.
    line1->setFocus();
    QTest::keyClick(line1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), line3);
  }

  void aDetachedViewRaisesNothing() {
    auto w = std::make_unique<ui::Window>("w");
    auto* cb = w->add<ui::CommandButton>("cb_1");
    int clicked = 0;
    cb->on_clicked = [&] { ++clicked; };
    Shown s(*w);
    auto* push = widget_of<QPushButton>(s.view, "cb_1");
    // detach clears every control's on_changed and cuts the view off from the model before the
    // model is destroyed.
    s.view.detach();
    QVERIFY(!cb->on_changed);
    w.reset();  // the model window is gone; the widgets stay until the view goes
    // The widget survives and can still be clicked, but the detached view passes nothing on: there
    // is no click and no after_event.
    QTest::mouseClick(push, Qt::LeftButton);
    QCOMPARE(clicked, 0);
    QCOMPARE(s.after_events, 0);
  }

 private:
  // Copies the item, changes its label and writes it back with set_item, as a script would.
  static void TreeItemLabel(ui::TreeView* tv, long h, const char* label) {
    ui::TreeItem item = tv->item(h);
    item.label = label;
    tv->set_item(h, item);
  }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// ViewsTest declares Q_OBJECT in this source file.
QTEST_MAIN(ViewsTest)
#include "views_test.moc"
