// Each control kind of the runtime's forms in a real widget, offscreen: what the user does raises
// the control's event once, and what the form's code changes shows without raising anything.
#include "com/qt/form_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/date_picker.h"
#include "com/forms/grid.h"
#include "com/forms/image_list.h"
#include "com/forms/int_text.h"
#include "com/forms/option_button.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"
#include "com/forms/tree_view.h"
#include "com/qt/twips.h"
#include "com/variant.h"
#include "ui/qt/pictures.h"

namespace {

// Finds the named control's view and casts its widget to W. A widget of the wrong class stops the
// whole run with qFatal, because every later check would go through a null pointer.
template <class W>
W* widget_of(com::qt::FormView& view, const char* name) {
  auto* w = qobject_cast<W*>(view.view(name)->widget());
  if (!w) qFatal("%s has the wrong widget", name);
  return w;
}

// Runs the body while the form is loaded and on screen, as the modal driver of a GUI host does.
void while_shown(com::Form& form, const std::function<void(com::qt::FormView&)>& body) {
  // A form without a size gets 6000 by 4500 twips. The layout test expects that to show as 400 by
  // 300 pixels.
  if (form.rect().width == 0) form.set_rect({0, 0, 6000, 4500});
  // The driver runs body inside ShowModal, with the form's view on screen. Body is captured by
  // reference, so it has to run before while_shown returns. The previous driver is put back
  // afterwards, so later tests see it unchanged.
  auto previous = com::SetModalDriver([&body](com::Form& f) {
    com::qt::FormView view(f);
    view.show();
    // Exposure and activation let focus and key events reach the widgets. A failure only warns, so
    // a slow offscreen platform shows up as failed checks rather than as a stop.
    if (!QTest::qWaitForWindowExposed(&view)) qWarning("form was not exposed");
    QApplication::setActiveWindow(&view);
    if (!QTest::qWaitForWindowActive(&view)) qWarning("form did not become active");
    body(view);
  });
  form.ShowModal();
  com::SetModalDriver(previous);
}

// Lets the focus change the form hears after the widget's own events reach it.
void settle() {
  // Two passes, so that events posted while the first pass runs are delivered by the second.
  QApplication::processEvents();
  QApplication::processEvents();
}

}  // namespace

// Offscreen widget tests, one slot per control kind or behaviour. Each builds a form and shows it
// through while_shown. It then checks both ways round: a user action raises the control's event
// once, and a change from code shows without raising anything.
class FormViewTest : public QObject {
  Q_OBJECT

 private slots:
  void twipsScaleToPixels() {
    struct Case {
      ui::Rect twips;
      QRect pixels;
    } const cases[] = {
        {{0, 0, 9930, 7875}, {0, 0, 662, 525}},
        {{120, 120, 9690, 6900}, {8, 8, 646, 460}},
        {{7, 8, 15, 15}, {0, 1, 1, 1}},  // both edges rounded: neighbours still touch
    };
    // Third case: left 7/15 rounds to 0 and right 22/15 to 1; top 8/15 rounds to 1 and bottom
    // 23/15 to 2. Width and height are therefore 1 each.
    for (const Case& c : cases) QCOMPARE(com::qt::twips_rect(c.twips), c.pixels);
  }

  // Puts a frame on tab 1's page, a check box inside the frame and a loose label on the form. It
  // then checks each widget's parent and pixel geometry.
  void controlsSitInTheirFrameOrTabPage() {
    com::Form f("frm");
    auto* tabs =
        f.Add<com::TabControl>("Stab", std::vector<std::string>{"系统", "总账", "会计期间"});
    auto* frame = f.Add<com::Frame>("fra");
    auto* inside = f.Add<com::CheckBox>("chkIn");
    auto* loose = f.Add<com::Label>("lbl");
    tabs->set_rect({120, 120, 5400, 3600});
    frame->set_container("Stab(1)");
    frame->set_rect({150, 150, 3000, 1500});
    frame->set_text("凭证审核");
    inside->set_container("fra");
    inside->set_rect({150, 300, 2400, 300});
    loose->set_rect({150, 3900, 1500, 300});
    loose->set_text("公司名称：");
    while_shown(f, [&](com::qt::FormView& view) {
      QWidget* tab_control = view.view("Stab")->widget();
      auto* group = widget_of<QGroupBox>(view, "fra");
      // On the page of tab 1, measured from the tab control's corner, strip included.
      QCOMPARE(group->parentWidget()->parentWidget(), tab_control);
      // 150, 3000 and 1500 twips give 10, 200 and 100 pixels.
      QCOMPARE(group->geometry(), QRect(10, 10, 200, 100));
      // Hidden while the control's tab is not 1; set_tab(1) shows that page.
      QVERIFY(!group->isVisibleTo(&view));
      tabs->set_tab(1);
      QVERIFY(group->isVisibleTo(&view));
      QCOMPARE(group->title(), QString("凭证审核"));
      QCOMPARE(widget_of<QCheckBox>(view, "chkIn")->parentWidget(), group);
      // Measured from the frame: 150 and 300 twips give 10 and 20 pixels, and 2400 by 300 gives
      // 160 by 20.
      QCOMPARE(widget_of<QCheckBox>(view, "chkIn")->geometry(), QRect(10, 20, 160, 20));
      QCOMPARE(widget_of<QLabel>(view, "lbl")->parentWidget(), &view);
      // The label has no container, so it sits on the form view itself; 3900 twips is 260 pixels.
      QCOMPARE(widget_of<QLabel>(view, "lbl")->geometry(), QRect(10, 260, 100, 20));
      // The view has while_shown's default form size of 6000 by 4500 twips.
      QCOMPARE(view.size(), QSize(400, 300));
    });
  }

  // Captions, visibility and the current tab set by code show in the strip without raising
  // on_tab_click. A user's click raises it once, with the tab it leaves.
  void tabsSwitchByUserOnceAndShowTheFormsTab() {
    com::Form f("frm");
    auto* tabs = f.Add<com::TabControl>(
        "Stab", std::vector<std::string>{"系统", "总账", "结算中心", "会计期间"});
    tabs->set_rect({0, 0, 5400, 3600});
    std::vector<int> clicks;
    tabs->on_tab_click = [&](int previous) { clicks.push_back(previous); };
    while_shown(f, [&](com::qt::FormView& view) {
      auto* bar = view.view("Stab")->widget()->findChild<QTabBar*>();
      QVERIFY(bar);
      // A hidden tab keeps its index in the strip, so tabs 1 and 3 keep their numbers.
      tabs->set_tab_visible(2, false);
      tabs->set_caption(1, "General Ledger");
      tabs->set_tab(3);
      QVERIFY(!bar->isTabVisible(2));
      QCOMPARE(bar->tabText(1), QString("General Ledger"));
      QCOMPARE(bar->currentIndex(), 3);
      QVERIFY(clicks.empty());
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
      // The handler gets the tab left, 3, and the control moves to the clicked tab, 1.
      QCOMPARE(clicks, std::vector<int>{3});
      QCOMPARE(tabs->tab(), 1);
      QCOMPARE(bar->currentIndex(), 1);
      // The strip of a disabled control takes no click: nothing is raised, the tab stays.
      tabs->set_enabled(false);
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
      QCOMPARE(tabs->tab(), 1);
      QCOMPARE(bar->currentIndex(), 1);
      QCOMPARE(clicks.size(), 1u);
    });
  }

  // A greyed value from code shows as Qt's partial state without raising Click. User clicks then
  // go between checked and unchecked, raising Click once each time.
  void checkBoxClickTogglesOnceAndShowsGreyedSilently() {
    com::Form f("frm");
    auto* box = f.Add<com::CheckBox>("chk");
    box->set_rect({150, 150, 3000, 300});
    box->set_text("启用往来业务核销");
    int clicks = 0;
    box->on_click = [&] { ++clicks; };
    while_shown(f, [&](com::qt::FormView& view) {
      auto* widget = widget_of<QCheckBox>(view, "chk");
      QCOMPARE(widget->text(), QString("启用往来业务核销"));
      box->set_value(com::vbGrayed);
      QCOMPARE(widget->checkState(), Qt::PartiallyChecked);
      QCOMPARE(clicks, 0);
      // From greyed, the first click goes to checked.
      QTest::mouseClick(widget, Qt::LeftButton);
      QCOMPARE(clicks, 1);
      QCOMPARE(box->value(), com::vbChecked);
      QCOMPARE(widget->checkState(), Qt::Checked);
      QTest::mouseClick(widget, Qt::LeftButton);
      QCOMPARE(box->value(), com::vbUnchecked);
      QCOMPARE(widget->checkState(), Qt::Unchecked);
      QCOMPARE(clicks, 2);
    });
  }

  // Option buttons group by container: OptYtd(0) and OptYtd(1) share one container, and
  // OptYtdBud(0) has its own. Choosing in one group leaves the other alone.
  void optionButtonsAreExclusivePerContainerNotPerFrame() {
    com::Form f("frm");
    const char* names[] = {"OptYtd(0)", "OptYtd(1)", "OptYtdBud(0)"};
    int y = 150;
    for (const char* name : names) {
      auto* option = f.Add<com::OptionButton>(name);
      // The container is the name up to its '('. For example, OptYtd(1) gives OptYtd.
      option->set_container(std::string(name).substr(0, std::string(name).find('(')));
      option->set_rect({150, y, 2400, 300});
      option->set_text(name);
      // 345 twips is 23 pixels, one 300-twip button plus a 45-twip gap.
      y += 345;
    }
    int clicks = 0;
    f.Get<com::OptionButton>("OptYtd(1)").on_click = [&] { ++clicks; };
    while_shown(f, [&](com::qt::FormView& view) {
      f.Get<com::OptionButton>("OptYtd(0)").set_value(true);
      f.Get<com::OptionButton>("OptYtdBud(0)").set_value(true);
      QVERIFY(widget_of<QRadioButton>(view, "OptYtd(0)")->isChecked());
      // Clicked at (8, 10), inside the button's 160 by 20 pixels.
      QTest::mouseClick(widget_of<QRadioButton>(view, "OptYtd(1)"), Qt::LeftButton, {},
                        QPoint(8, 10));
      QCOMPARE(clicks, 1);
      QVERIFY(!widget_of<QRadioButton>(view, "OptYtd(0)")->isChecked());
      QVERIFY(widget_of<QRadioButton>(view, "OptYtd(1)")->isChecked());
      QVERIFY(widget_of<QRadioButton>(view, "OptYtdBud(0)")->isChecked());  // another group
      QTest::mouseClick(widget_of<QRadioButton>(view, "OptYtd(1)"), Qt::LeftButton, {},
                        QPoint(8, 10));
      QCOMPARE(clicks, 2);  // chosen again: Click again, and it stays chosen
      QVERIFY(widget_of<QRadioButton>(view, "OptYtd(1)")->isChecked());
    });
  }

  // Text boxes report Change when the user leaves them or presses Return, not for each keystroke.
  // Changes from code raise nothing.
  void textBoxesHandTheirTextOverWhenLeft() {
    com::Form f("frm");
    auto* name = f.Add<com::TextBox>("txtName");
    auto* number = f.Add<com::IntText3D>("intDays", 0, 31);
    auto* grey = f.Add<com::TextBox>("txtCurYear");
    name->set_rect({150, 150, 2400, 300});
    name->set_max_length(4);
    number->set_rect({150, 600, 900, 300});
    grey->set_rect({150, 1050, 900, 300});
    grey->set_locked(true);
    // A system colour in the 0x800000nn form, which the view paints as the box's background.
    grey->set_back_color(0x8000000F);
    int name_changes = 0, number_changes = 0;
    name->on_change = [&] { ++name_changes; };
    number->on_change = [&] { ++number_changes; };
    while_shown(f, [&](com::qt::FormView& view) {
      auto* line = widget_of<QLineEdit>(view, "txtName");
      auto* days = widget_of<QLineEdit>(view, "intDays");
      QVERIFY(widget_of<QLineEdit>(view, "txtCurYear")->isReadOnly());
      QCOMPARE(widget_of<QLineEdit>(view, "txtCurYear")->palette().color(QPalette::Base),
               widget_of<QLineEdit>(view, "txtCurYear")->palette().color(QPalette::Button));
      name->set_text("泓岳");
      number->set_value(25);
      QCOMPARE(line->text(), QString("泓岳"));
      QCOMPARE(days->text(), QString("25"));
      // Neither set_text nor set_value counts as a change by the user.
      QCOMPARE(name_changes + number_changes, 0);

      QTest::mouseClick(line, Qt::LeftButton);
      settle();
      QCOMPARE(f.active_control(), name);
      line->selectAll();
      // insert behaves like typing, so max length 4 keeps only the first four of the six
      // characters.
      line->insert("示范公司总部");  // typed: MaxLength 4 holds the typing back
      QCOMPARE(name_changes, 0);
      // Clicking another box leaves this one, which hands the typed text to the control and raises
      // Change once.
      QTest::mouseClick(days, Qt::LeftButton);
      settle();
      QCOMPARE(name_changes, 1);
      QCOMPARE(name->text(), "示范公司");
      QCOMPARE(f.active_control(), number);

      // Each row is typed and then Return is pressed. Typing the same 12 a second time raises no
      // second Change, since the value is unchanged. "abc" is refused and 12 kept. 99 is held to
      // the box's top of 31 and raises Change again.
      struct Case {
        const char* typed;
        int value;
        int changes;
      } const cases[] = {{"12", 12, 1}, {"12", 12, 1}, {"abc", 12, 1}, {"99", 31, 2}};
      for (const Case& c : cases) {
        days->setText(c.typed);
        QTest::keyClick(days, Qt::Key_Return);
        QCOMPARE(number->value(), c.value);
        QCOMPARE(days->text(), QString::number(c.value));  // what the box kept
        QCOMPARE(number_changes, c.changes);
      }
    });
  }

  // A LostFocus handler that calls SetFocus on its own box keeps the focus there. Each later move
  // away runs the handler again.
  void aLostFocusCheckHoldsTheFocusInItsBox() {
    com::Form f("frm");
    auto* earn = f.Add<com::TextBox>("txtEarnAcct");
    auto* other = f.Add<com::TextBox>("txtOther");
    earn->set_rect({150, 150, 2400, 300});
    other->set_rect({150, 600, 2400, 300});
    int checks = 0;
    earn->on_lost_focus = [&] {
      ++checks;
      if (earn->text() == "9999") f.SetFocus(*earn);  // refused: the focus goes back
    };
    while_shown(f, [&](com::qt::FormView& view) {
      auto* line = widget_of<QLineEdit>(view, "txtEarnAcct");
      QTest::mouseClick(line, Qt::LeftButton);
      settle();
      line->insert("9999");
      // Leaving with 9999 in the box runs the check, which sends the focus back.
      QTest::mouseClick(widget_of<QLineEdit>(view, "txtOther"), Qt::LeftButton);
      settle();
      QCOMPARE(checks, 1);
      QCOMPARE(f.active_control(), earn);
      QVERIFY(line->hasFocus());
      // setText changes the text without clicking back in. The next click away runs the check
      // again and is let through.
      line->setText("3131");
      QTest::mouseClick(widget_of<QLineEdit>(view, "txtOther"), Qt::LeftButton);
      settle();
      QCOMPARE(checks, 2);
      QCOMPARE(f.active_control(), other);
    });
  }

  // Mouse clicks and keys reach the form. With key preview on, KeyDown hears each key before the
  // default and cancel buttons act on Return and Escape.
  void buttonsAndKeysReachTheForm() {
    com::Form f("frm");
    auto* ok = f.Add<com::CommandButton>("btnOK");
    auto* close = f.Add<com::CommandButton>("btnClose");
    auto* lookup = f.Add<com::PicButton>("btnEarnAcct");
    ok->set_text("确定");
    ok->set_default(true);
    ok->set_rect({150, 150, 1200, 375});
    close->set_text("关闭");
    close->set_cancel(true);
    close->set_rect({1500, 150, 1200, 375});
    lookup->set_rect({3000, 150, 330, 300});
    f.set_key_preview(true);
    std::vector<std::string> heard;
    ok->on_click = [&] { heard.push_back("ok"); };
    close->on_click = [&] { heard.push_back("close"); };
    lookup->on_click = [&] { heard.push_back("lookup"); };
    f.on_key_down = [&](int& key, int) { heard.push_back("key " + std::to_string(key)); };
    while_shown(f, [&](com::qt::FormView& view) {
      // The PicButton shows three dots as its text.
      QCOMPARE(widget_of<QPushButton>(view, "btnEarnAcct")->text(), QString("..."));
      QTest::mouseClick(widget_of<QPushButton>(view, "btnEarnAcct"), Qt::LeftButton);
      QTest::keyClick(&view, Qt::Key_F1);
      QTest::keyClick(&view, Qt::Key_Return);
      QTest::keyClick(&view, Qt::Key_Escape);
      QCOMPARE(heard,
               (std::vector<std::string>{"lookup", "key 112", "key 13", "ok", "key 27", "close"}));
      ok->set_enabled(false);
      QVERIFY(!widget_of<QPushButton>(view, "btnOK")->isEnabled());
      QTest::mouseClick(widget_of<QPushButton>(view, "btnOK"), Qt::LeftButton);
      // A disabled button takes no click, so there are still six entries.
      QCOMPARE(heard.size(), 6u);
    });
  }

  // Grid columns and rows count from 1, and row 0 holds the column headers. Locked cells take no
  // editing, and operation mode 1 refuses edits.
  void gridCellsTakeTypingUnlessLocked() {
    com::Form f("frm");
    auto* grid = f.Add<com::Grid>("pp");
    grid->set_rect({150, 150, 4500, 3000});
    grid->set_max_cols(2);
    grid->set_max_rows(2);
    grid->set_cell(1, 0, "期间");
    grid->set_cell(2, 0, "名称");
    // set_cell_locked(col, row): column 1 is locked in rows 1 and 2.
    grid->set_cell_locked(1, 1, true);
    grid->set_cell_locked(1, 2, true);
    std::vector<std::pair<int, int>> changes;
    grid->on_cell_change = [&](int col, int row) { changes.emplace_back(col, row); };
    while_shown(f, [&](com::qt::FormView& view) {
      auto* table = widget_of<QTableWidget>(view, "pp");
      grid->set_cell(1, 1, "1");
      // Growing to 3 rows after the form is shown adds a table row.
      grid->set_max_rows(3);
      QCOMPARE(table->rowCount(), 3);
      QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("期间"));
      // Grid cell (column 1, row 1) is table item (row 0, column 0); both indices drop by one.
      QCOMPARE(table->item(0, 0)->text(), QString("1"));
      QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
      QVERIFY(table->item(0, 1)->flags() & Qt::ItemIsEditable);
      QVERIFY(changes.empty());
      table->item(0, 1)->setText("第一调整期");  // what an editor commits
      // Table item (0, 1) is grid column 2, row 1, and that is what on_cell_change reports.
      QCOMPARE(changes, (std::vector<std::pair<int, int>>{{2, 1}}));
      QCOMPARE(grid->cell(2, 1), "第一调整期");
      grid->set_operation_mode(1);  // read only: the grid refuses, the cell shows its text again
      table->item(1, 1)->setText("x");
      QCOMPARE(grid->cell(2, 2), "");
      // Item (1, 1) is grid cell (2, 2). Its text goes back to the grid's empty cell.
      QCOMPARE(table->item(1, 1)->text(), QString());
      QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
      QCOMPARE(changes.size(), 1u);
    });
  }

  // Grid columns and labels leave their text whole. A header wider than its column widens the
  // column, and a column width counts Latin characters. A label that sizes itself grows when its
  // caption changes later.
  void textsAreNotCut() {
    com::Form f("frm");
    auto* grid = f.Add<com::Grid>("vs");
    grid->set_rect({150, 150, 7500, 2000});
    grid->set_max_cols(3);
    grid->set_max_rows(1);
    grid->set_cell(1, 0, "调整期间");
    grid->set_cell(2, 0, "名称");
    grid->set_cell(3, 0, "说明");
    grid->set_col_width(1, 7);   // narrower than its header: the header wins
    grid->set_col_width(2, 20);  // wider than its header: 20 Latin characters
    auto* grown = f.Add<com::Label>("lblGrown");
    grown->set_autosize(true);
    grown->set_rect({150, 2400, 300, 180});
    auto* fixed = f.Add<com::Label>("lblFixed");
    fixed->set_rect({150, 2800, 300, 180});
    while_shown(f, [&](com::qt::FormView& view) {
      auto* table = widget_of<QTableWidget>(view, "vs");
      const QFontMetrics metrics = table->horizontalHeader()->fontMetrics();
      QVERIFY(table->columnWidth(0) > metrics.horizontalAdvance("调整期间"));
      // The average width of a Latin character, over the 52 letters A to Z and a to z.
      const double latin = table->fontMetrics().horizontalAdvance(
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") /
                           52.0;
      // 20 average characters plus 8 pixels, truncated to whole pixels.
      QCOMPARE(table->columnWidth(1), static_cast<int>(20 * latin) + 8);
      // A caption translated after the form was placed: a label that sizes itself grows.
      grown->set_text("Current-year profit account:");
      fixed->set_text("Current-year profit account:");
      auto* grown_label = widget_of<QLabel>(view, "lblGrown");
      // It grows to its size hint and keeps its x of 10 pixels, which is 150 twips.
      QCOMPARE(grown_label->width(), grown_label->sizeHint().width());
      QCOMPARE(grown_label->x(), 10);
      // Without autosize the label keeps its 300 twips, 20 pixels.
      QCOMPARE(widget_of<QLabel>(view, "lblFixed")->width(), 20);
    });
  }

  // Select from code moves the current item without raising NodeClick. A change of current item
  // through the widget raises it once, with the node's key.
  void treeNodeClickFollowsTheUsersSelectionOnly() {
    com::Form f("frm");
    auto* tree = f.Add<com::TreeView>("tvw");
    tree->set_rect({150, 150, 3000, 3000});
    // An empty parent key makes a root node, so A and B are top-level and A1 is A's child.
    tree->Add("", "A", "资产");
    tree->Add("A", "A1", "现金");
    tree->Add("", "B", "负债");
    std::vector<std::string> clicks;
    tree->on_node_click = [&](const std::string& key) { clicks.push_back(key); };
    while_shown(f, [&](com::qt::FormView& view) {
      auto* widget = widget_of<QTreeWidget>(view, "tvw");
      QCOMPARE(widget->topLevelItemCount(), 2);
      QCOMPARE(widget->topLevelItem(0)->child(0)->text(0), QString("现金"));
      tree->Select("B");
      QCOMPARE(widget->currentItem()->text(0), QString("负债"));
      QVERIFY(clicks.empty());
      // setCurrentItem fires currentItemChanged, as a choice by the user does.
      widget->setCurrentItem(widget->topLevelItem(0)->child(0));
      QCOMPARE(clicks, std::vector<std::string>{"A1"});
      QCOMPARE(tree->selected(), "A1");
    });
  }

  // Pictures follow the image list's keys in any case. A node with Closed and Open images shows
  // picture 1, and picture 2 in Selected mode; a node with a Page image shows picture 3.
  void treePicturesFollowTheirImageKeysInAnyCaseAndTheSelection() {
    com::Form f("frm");
    auto* images = f.Add<com::ImageList>("imgLst");
    images->Add("Closed");
    images->Add("Open");
    images->Add("Page");
    auto* tree = f.Add<com::TreeView>("trv");
    tree->set_rect({150, 150, 3000, 3000});
    tree->set_image_list(images);
    tree->Add("", "2024", "2024", "Closed", "Open");
    tree->Add("", "2025", "2025", "Page");
    // Compares icons by their 16-pixel images in one mode, since QIcon has no equality operator.
    auto image = [](const QIcon& icon, QIcon::Mode mode) {
      return icon.pixmap(16, mode).toImage();
    };
    while_shown(f, [&](com::qt::FormView& view) {
      auto* widget = widget_of<QTreeWidget>(view, "trv");
      // A closed folder, and the open one while the node is selected.
      const QIcon year = widget->topLevelItem(0)->icon(0);
      QCOMPARE(image(year, QIcon::Normal), image(ui::qt::tree_picture(1), QIcon::Normal));
      QCOMPARE(image(year, QIcon::Selected), image(ui::qt::tree_picture(2), QIcon::Normal));
      QCOMPARE(image(widget->topLevelItem(1)->icon(0), QIcon::Normal),
               image(ui::qt::tree_picture(3), QIcon::Normal));
    });
  }

  // A value set by code shows without raising Change. A date the user picks inside the range
  // raises it once, and a date outside is refused.
  void datePickerRaisesChangeForTheUsersDateWithinItsRange() {
    com::Form f("frm");
    auto* picker = f.Add<com::DatePicker>("dtp");
    picker->set_rect({150, 150, 2000, 300});
    // The range and the values go in as date serials built from Variant dates.
    picker->set_range(com::Variant::FromDate(2020, 1, 1).DateSerial(),
                      com::Variant::FromDate(2030, 12, 31).DateSerial());
    int changes = 0;
    picker->on_change = [&] { ++changes; };
    while_shown(f, [&](com::qt::FormView& view) {
      auto* edit = widget_of<QDateEdit>(view, "dtp");
      picker->set_value(com::Variant::FromDate(2025, 3, 1).DateSerial());
      QCOMPARE(edit->date(), QDate(2025, 3, 1));
      QCOMPARE(changes, 0);
      edit->setDate(QDate(2025, 4, 1));
      QCOMPARE(changes, 1);
      // The picker's text is year-month-day with dashes.
      QCOMPARE(picker->text(), "2025-04-01");
      edit->setDate(QDate(2019, 4, 1));  // outside the range: refused, the box shows the picker's
      QCOMPARE(changes, 1);
      QCOMPARE(edit->date(), QDate(2025, 4, 1));
    });
  }

  // The close box asks QueryUnload, with the control-menu mode. A cancel answer of 1 keeps the
  // form loaded and shown; an answer of 0 unloads it.
  void theCloseBoxAsksTheForm() {
    com::Form f("frm");
    int asked = 0;
    int cancel_answer = 1;
    f.on_query_unload = [&](int& cancel, int mode) {
      ++asked;
      QCOMPARE(mode, com::vbFormControlMenu);
      cancel = cancel_answer;
    };
    while_shown(f, [&](com::qt::FormView& view) {
      // close() does what the close box does, so the form is asked first.
      view.close();
      QCOMPARE(asked, 1);
      QVERIFY(f.loaded());
      QVERIFY(view.isVisible());
      cancel_answer = 0;
      view.close();
      QCOMPARE(asked, 2);
      QVERIFY(!f.loaded());
    });
  }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets need.
QTEST_MAIN(FormViewTest)
#include "form_view_test.moc"
