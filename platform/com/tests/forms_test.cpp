/*
 * Drives the form controls as a user would and checks which events fire. The fixture builds one
 * Form with a check box, two option buttons in container fra1 and one in fra2, a text box whose
 * Validate handler cancels while refuse_ is set, and a cancel button that unloads the form. Each
 * handler appends to log_, so each test compares log_ with the exact expected sequence. Setters
 * such as set_value change state silently, while the ByUser methods act for the user: they raise
 * events, move focus and run validation. Modal display and pop-up menus run through driver
 * callbacks that a test swaps in and then restores.
 */
#include <gtest/gtest.h>

#include "com/error.h"
#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/date_picker.h"
#include "com/forms/form.h"
#include "com/forms/grid.h"
#include "com/forms/image_list.h"
#include "com/forms/int_text.h"
#include "com/forms/menu.h"
#include "com/forms/option_button.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"
#include "com/forms/tree_view.h"

namespace com {
namespace {

class FormsTest : public ::testing::Test {
 protected:
  FormsTest() : form_("frmTest") {
    check_ = form_.Add<CheckBox>("chkA");
    check_->on_click = [this] { log_ += "click chkA;"; };
    // The container name groups option buttons, so choosing one clears only the others with the
    // same container.
    for (const char* name : {"opt0", "opt1"}) {
      auto* o = form_.Add<OptionButton>(name);
      o->set_container("fra1");
      o->on_click = [this, name] { log_ += std::string("click ") + name + ";"; };
    }
    other_ = form_.Add<OptionButton>("optOther");
    other_->set_container("fra2");
    text_ = form_.Add<TextBox>("txtName");
    text_->on_change = [this] { log_ += "change;"; };
    text_->on_got_focus = [this] { log_ += "got txtName;"; };
    text_->on_lost_focus = [this] { log_ += "lost txtName;"; };
    // Setting cancel keeps the focus on the text box; ValidateCancelKeepsTheFocus toggles refuse_
    // to show this.
    text_->on_validate = [this](bool& cancel) { cancel = refuse_; };
    close_ = form_.Add<CommandButton>("btnClose");
    close_->set_cancel(true);
    // As the cancel button, it is clicked when Escape reaches the form, and its Unload closes the
    // form.
    close_->on_click = [this] { form_.Unload(); };
  }

  Form form_;
  CheckBox* check_;
  OptionButton* other_;
  TextBox* text_;
  CommandButton* close_;
  std::string log_;
  bool refuse_ = false;
};

TEST_F(FormsTest, SettersAreSilentAndUserActionsRaiseEvents) {
  // None of these setters logs anything; only the ByUser calls below raise Click.
  check_->set_value(vbGrayed);
  form_.Get<OptionButton>("opt1").set_value(true);
  text_->set_text("x");
  EXPECT_EQ(log_, "");

  check_->ClickByUser();  // greyed goes to checked
  EXPECT_EQ(check_->value(), vbChecked);
  // A second user click goes from checked to unchecked.
  check_->ClickByUser();
  EXPECT_EQ(check_->value(), vbUnchecked);
  check_->SetValueByUser(vbUnchecked);  // no change, no click
  EXPECT_EQ(log_, "click chkA;click chkA;");
  // 3 is not one of the check-box states and is refused with a ComError instead of being stored.
  EXPECT_THROW(check_->set_value(3), ComError);

  // optOther sits in fra2, so choosing opt0 in fra1 clears opt1 but leaves optOther set.
  other_->set_value(true);
  form_.Get<OptionButton>("opt0").ChooseByUser();
  EXPECT_FALSE(form_.Get<OptionButton>("opt1").value());
  EXPECT_TRUE(other_->value());  // another frame
  // Get checks the control's type and throws on a mismatch, while Find returns null for an unknown
  // name.
  EXPECT_THROW(form_.Get<CheckBox>("opt0"), ComError);
  EXPECT_EQ(form_.Find("nope"), nullptr);
}

TEST_F(FormsTest, TextBoxHonoursLockedAndMaxLength) {
  // Max length counts characters, not bytes: of the four multibyte characters typed, three are
  // kept.
  text_->set_max_length(3);
  text_->TypeByUser("公司名称");
  EXPECT_EQ(text_->text(), "公司名");
  // A locked box ignores typing and raises no second Change.
  text_->set_locked(true);
  text_->TypeByUser("zzz");
  EXPECT_EQ(text_->text(), "公司名");
  // Typing first gives the box the focus, so GotFocus comes before the single Change.
  EXPECT_EQ(log_, "got txtName;change;");

  // Typed numbers are clamped into -10..10, so 12 becomes 10. Non-numeric text leaves both value
  // and text as they were.
  IntText3D days("intDays", -10, 10);
  days.TypeNumberByUser("12");
  EXPECT_EQ(days.value(), 10);
  days.TypeNumberByUser("abc");
  EXPECT_EQ(days.value(), 10);
  EXPECT_EQ(days.text(), "10");

  // A float box starts out showing 0. Of the three typings, only the first changes the value, so
  // Change fires once.
  FloatTextBox rate("TxtIntTaxRate");
  int changes = 0;
  rate.on_change = [&] { ++changes; };
  EXPECT_EQ(rate.text(), "0");
  rate.TypeNumberByUser("20.5");
  rate.TypeNumberByUser("20.5x");  // not a number: kept
  rate.TypeNumberByUser("20.5");   // same value: no change
  EXPECT_EQ(rate.value(), 20.5);
  EXPECT_EQ(rate.text(), "20.5");
  EXPECT_EQ(changes, 1);
}

// With refuse_ set, a click on the check box first asks the text box to validate. The cancel keeps
// the focus there and the click is lost, and LeaveByUser is refused the same way. Once refuse_ is
// cleared, the same click goes through and LostFocus is logged before Click.
TEST_F(FormsTest, ValidateCancelKeepsTheFocus) {
  text_->TypeByUser("a");
  refuse_ = true;
  check_->ClickByUser();
  EXPECT_EQ(check_->value(), vbUnchecked);
  EXPECT_EQ(form_.active_control(), text_);
  EXPECT_FALSE(form_.LeaveByUser());
  refuse_ = false;
  check_->ClickByUser();
  EXPECT_EQ(check_->value(), vbChecked);
  EXPECT_EQ(log_, "got txtName;change;lost txtName;click chkA;");
}

// The modal driver acts for the user during ShowModal. Load and Activate come first, and key
// preview lets the form see both keys. The first close query (mode 0) is cancelled because
// cancel_next is 1. Escape then clicks the cancel button, whose Unload queries again with mode 1,
// now with cancel 0, so the form unloads before ShowModal returns.
TEST_F(FormsTest, ModalFormRunsLoadActivateKeysAndQueryUnload) {
  int keys = 0;
  int cancel_next = 1;
  form_.set_key_preview(true);
  form_.on_load = [&] { log_ += "load;"; };
  form_.on_activate = [&] { log_ += "activate;"; };
  form_.on_key_down = [&](int& key, int) { keys += key; };
  form_.on_query_unload = [&](int& cancel, int mode) {
    log_ += "query " + std::to_string(mode) + ";";
    cancel = cancel_next--;
  };
  // SetModalDriver returns the previous driver, which is restored right after ShowModal so later
  // tests see it again.
  ModalDriver old = SetModalDriver([&](Form& f) {
    f.KeyDownByUser(vbKeyF1, 0);
    EXPECT_FALSE(f.CloseByUser());
    f.KeyDownByUser(vbKeyEscape, 0);
    EXPECT_FALSE(f.loaded());
  });
  form_.ShowModal();
  SetModalDriver(old);
  EXPECT_EQ(keys, vbKeyF1 + vbKeyEscape);
  EXPECT_EQ(log_, "load;activate;query 0;query 1;");
}

TEST_F(FormsTest, TabControlSwitchesOnlyToVisibleTabs) {
  auto* tabs = form_.Add<TabControl>("Stab", std::vector<std::string>{"系统", "总账", "结算中心"});
  int previous = -1;
  tabs->on_tab_click = [&](int p) { previous = p; };
  // With tab 2 hidden, a user selecting it is ignored and the tab stays 0. Selecting 1 switches
  // and passes the previous tab, 0, to TabClick.
  tabs->set_tab_visible(2, false);
  tabs->SelectByUser(2);
  EXPECT_EQ(tabs->tab(), 0);
  tabs->SelectByUser(1);
  EXPECT_EQ(tabs->tab(), 1);
  EXPECT_EQ(previous, 0);
  EXPECT_EQ(tabs->property("tabs")->get(), "0,1");
  // Index 3 lies past the three tabs and throws.
  EXPECT_THROW(tabs->set_tab(3), ComError);
}

TEST_F(FormsTest, GridLocksCellsAndKeepsHeadersApart) {
  auto* grid = form_.Add<Grid>("pp");
  std::string changes;
  grid->on_cell_change = [&](int col, int row) {
    changes += std::to_string(col) + "," + std::to_string(row) + ";";
  };
  grid->set_max_cols(2);
  grid->set_max_rows(3);
  // Row 0 holds headers: set_cell can write it but TypeByUser refuses it, and it survives the row
  // shrink below.
  grid->set_cell(1, 0, "期间");
  grid->set_cell_locked(2, 2, true);
  EXPECT_FALSE(grid->TypeByUser(1, 0, "x"));  // headers are not typed into
  EXPECT_FALSE(grid->TypeByUser(2, 2, "x"));
  // Typing the same text twice succeeds both times but raises CellChange once. It also moves the
  // active row to 3.
  EXPECT_TRUE(grid->TypeByUser(2, 3, "2024-01-01"));
  EXPECT_TRUE(grid->TypeByUser(2, 3, "2024-01-01"));  // same text: no change
  EXPECT_EQ(changes, "2,3;");
  EXPECT_EQ(grid->active_row(), 3);

  grid->set_locked(true);  // drops the single locks and covers new rows too
  grid->set_max_rows(4);
  EXPECT_FALSE(grid->TypeByUser(1, 4, "x"));
  grid->set_locked(false);
  // Operation mode 1 refuses typing even when the grid is unlocked.
  grid->set_operation_mode(1);
  EXPECT_FALSE(grid->TypeByUser(1, 4, "x"));

  grid->set_max_rows(1);  // rows past the end lose their cells
  grid->set_max_rows(3);
  EXPECT_EQ(grid->cell(2, 3), "");
  EXPECT_EQ(grid->cell(1, 0), "期间");
  // Column 3 and row 4 lie outside the 2 by 3 grid and throw.
  EXPECT_THROW(grid->cell(3, 1), ComError);
  EXPECT_THROW(grid->set_cell(1, 4, "x"), ComError);
}

TEST_F(FormsTest, TreeViewKeysAreUniqueAndWalkedParentFirst) {
  auto* tree = form_.Add<TreeView>("tvYears");
  std::string clicks;
  tree->on_node_click = [&](const std::string& key) { clicks += key + ";"; };
  // An empty parent key adds a root; a duplicate key or an unknown parent throws.
  tree->Add("", "Y2024", "2024");
  tree->Add("", "Y2025", "2025");
  tree->Add("Y2024", "P2024-13", "13");
  EXPECT_THROW(tree->Add("", "Y2024", "again"), ComError);
  EXPECT_THROW(tree->Add("Y1999", "P", "orphan"), ComError);
  std::string order;
  // Walk goes depth-first, parent before children, and gives each node its depth, so Y2024's child
  // comes before the later root Y2025.
  for (auto [node, depth] : tree->Walk()) order += node->key + "@" + std::to_string(depth) + " ";
  EXPECT_EQ(order, "Y2024@0 P2024-13@1 Y2025@0 ");
  EXPECT_TRUE(tree->HasChildren("Y2024"));
  EXPECT_FALSE(tree->HasChildren("Y2025"));

  tree->Select("Y2025");  // silent
  tree->SelectByUser("P2024-13");
  EXPECT_EQ(tree->selected(), "P2024-13");
  EXPECT_EQ(clicks, "P2024-13;");
  // An unknown key throws, and Clear also empties the selection.
  EXPECT_THROW(tree->SelectByUser("nope"), ComError);
  tree->Clear();
  EXPECT_EQ(tree->selected(), "");
}

TEST_F(FormsTest, DatePickerStaysInItsRange) {
  auto* picker = form_.Add<DatePicker>("dtpStart");
  int changes = 0;
  picker->on_change = [&] { ++changes; };
  double jan = Variant::FromDate(2024, 1, 1).DateSerial();
  double dec = Variant::FromDate(2024, 12, 31).DateSerial();
  picker->set_range(jan, dec);
  picker->set_value(jan);
  EXPECT_EQ(picker->text(), "2024-01-01");
  // One day past the upper bound is refused. Picking the same day twice counts as one Change.
  EXPECT_FALSE(picker->PickByUser(dec + 1));
  EXPECT_TRUE(picker->PickByUser(dec));
  EXPECT_TRUE(picker->PickByUser(dec));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picker->text(), "2024-12-31");
  // set_value throws outside the range rather than clamping, and a disabled picker refuses user
  // picks.
  EXPECT_THROW(picker->set_value(jan - 1), ComError);
  picker->set_enabled(false);
  EXPECT_FALSE(picker->PickByUser(jan));
}

TEST_F(FormsTest, PopUpMenuItemsClickOnlyWhileOpenAndEnabled) {
  auto* menu = form_.Add<Menu>("mnuDel");
  menu->set_visible(false);
  auto* item = form_.Add<Menu>("mnuDelete", "mnuDel");
  item->set_text("删除");
  int clicks = 0;
  item->on_click = [&] {
    ++clicks;
    EXPECT_EQ(form_.popup(), nullptr);  // the pop-up has closed before the item's work
  };
  EXPECT_FALSE(item->ClickByUser());  // not popped up
  // Each pop-up: what the user does while it is open.
  std::vector<std::function<void(Form&, Menu&)>> users = {
      [&](Form&, Menu& m) {
        EXPECT_EQ(&m, menu);
        // Opening the same menu again while it is shown throws.
        EXPECT_THROW(form_.PopupMenu(*menu), ComError);  // one at a time
        EXPECT_TRUE(item->ClickByUser());
      },
      [&](Form& f, Menu&) {
        // A disabled item refuses a click, and DismissPopup closes the menu from inside the
        // driver.
        item->set_enabled(false);
        EXPECT_FALSE(item->ClickByUser());
        f.DismissPopup();
      },
      [](Form&, Menu&) {},  // left open: closed when PopupMenu returns
  };
  // Each pass installs one driver, so the three pop-ups run in order and only the first produces a
  // click.
  for (auto& user : users) {
    PopupDriver old = SetPopupDriver(user);
    form_.PopupMenu(*menu);
    SetPopupDriver(old);
    EXPECT_EQ(form_.popup(), nullptr);
  }
  EXPECT_EQ(clicks, 1);
  // A menu's parent is the name given to Add, and a menu cannot take the focus.
  EXPECT_EQ(item->parent(), "mnuDel");
  EXPECT_FALSE(item->CanFocus());
  Form other("frmOther");
  // A form other than the one the menu was added to cannot pop it up.
  EXPECT_THROW(other.PopupMenu(*menu), ComError);
}

TEST_F(FormsTest, TreeNodesTakePicturesOfTheImageList) {
  auto* images = form_.Add<ImageList>("imgLst");
  images->Add("Closed");
  images->Add("Open");
  EXPECT_THROW(images->Add("Open"), ComError);
  auto* tree = form_.Add<TreeView>("trvYear");
  EXPECT_THROW(tree->Add("", "2024", "2024", "1"), ComError);  // no image list yet
  tree->set_image_list(images);
  tree->set_indentation(420);
  // The image "1" is a one-based index into the list and names "Closed", while the selected image
  // is given by key.
  tree->Add("", "2024", "2024", "1", "Open");
  tree->Add("", "2025", "2025");
  EXPECT_EQ(tree->Find("2024")->image, "Closed");
  EXPECT_EQ(tree->Find("2024")->selected_image, "Open");
  EXPECT_EQ(tree->Find("2025")->image, "");
  // 0 and 3 fall outside the two images, 1.5 is not a whole index and Shut is not a key, so each
  // throws.
  for (const char* bad : {"0", "3", "1.5", "Shut"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(tree->Add("", std::string("x") + bad, "x", bad), ComError);
  }
  EXPECT_EQ(tree->indentation(), 420);
  EXPECT_THROW(tree->set_indentation(-1), ComError);
}

TEST_F(FormsTest, ToolTipIsAPropertyOfEveryControl) {
  // The property table gives the tooltip under its lower-case name, with listed false.
  check_->set_tool_tip("说明");
  EXPECT_EQ(check_->property("tooltip")->get(), "说明");
  EXPECT_FALSE(check_->property("tooltip")->listed);
}

}  // namespace
}  // namespace com
