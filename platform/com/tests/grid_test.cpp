// The grid's user events: the order a user's clicks and keys raise them, what a handler can
// swallow or cancel, and the keys the form routes to the grid.
#include "com/forms/grid.h"

#include <gtest/gtest.h>

#include "com/error.h"
#include "com/forms/buttons.h"
#include "com/forms/form.h"
#include "com/forms/text_box.h"

namespace com {
namespace {

// A text box and a 3 by 3 grid share one form. Each grid event appends "event col,row;" to log_,
// and LeaveCell cancels while refuse_leave_ is set.
class GridTest : public ::testing::Test {
 protected:
  GridTest() : form_("frmTest") {
    box_ = form_.Add<TextBox>("txtName");
    grid_ = form_.Add<Grid>("vsGrid");
    grid_->set_max_cols(3);
    grid_->set_max_rows(3);
    auto cell = [](int c, int r) { return std::to_string(c) + "," + std::to_string(r); };
    grid_->on_cell_click = [=, this](int c, int r) { log_ += "click " + cell(c, r) + ";"; };
    grid_->on_dbl_click = [=, this](int c, int r) { log_ += "dblclick " + cell(c, r) + ";"; };
    grid_->on_right_click = [=, this](int c, int r) { log_ += "rclick " + cell(c, r) + ";"; };
    grid_->on_cell_change = [=, this](int c, int r) { log_ += "change " + cell(c, r) + ";"; };
    // Logs the current cell and the target cell; setting cancel keeps the active cell where it is.
    grid_->on_leave_cell = [=, this](int c, int r, int nc, int nr, bool& cancel) {
      log_ += "leave " + cell(c, r) + ">" + cell(nc, nr) + ";";
      cancel = refuse_leave_;
    };
  }

  Form form_;
  TextBox* box_;
  Grid* grid_;
  std::string log_;
  bool refuse_leave_ = false;
};

TEST_F(GridTest, ClicksMoveTheActiveCellThenRaiseTheirEvents) {
  grid_->set_locked(true);
  grid_->ClickByUser(1, 1);       // the first cell: nothing to leave
  grid_->DblClickByUser(2, 2);    // locked cells still hear double clicks
  grid_->RightClickByUser(1, 3);  // the active cell stays
  EXPECT_EQ(log_, "click 1,1;leave 1,1>2,2;click 2,2;dblclick 2,2;rclick 1,3;");
  // A right click leaves the active cell at 2,2, yet the grid takes the focus.
  EXPECT_EQ(grid_->active_row(), 2);
  EXPECT_EQ(form_.active_control(), grid_);

  log_.clear();
  refuse_leave_ = true;
  // A cancelled LeaveCell stops the double click before its Click and DblClick, and the column
  // stays 2.
  grid_->DblClickByUser(3, 3);
  EXPECT_EQ(log_, "leave 2,2>3,3;");
  EXPECT_EQ(grid_->active_col(), 2);
  // A disabled grid raises nothing for a right click.
  grid_->set_enabled(false);
  grid_->RightClickByUser(1, 1);
  EXPECT_EQ(log_, "leave 2,2>3,3;");
}

TEST_F(GridTest, MovingPastTheLastRowIsReportedButNotEntered) {
  grid_->ClickByUser(2, 3);
  log_.clear();
  // Row 4 is one past the last row: LeaveCell still hears the move, but GoToByUser returns false
  // and the row stays 3. Two rows past, or column 4, throws.
  EXPECT_FALSE(grid_->GoToByUser(2, 4));
  EXPECT_EQ(log_, "leave 2,3>2,4;");
  EXPECT_EQ(grid_->active_row(), 3);
  EXPECT_THROW(grid_->GoToByUser(2, 5), ComError);
  EXPECT_THROW(grid_->GoToByUser(4, 1), ComError);
  // A handler that removes the target row keeps the cell it chose.
  grid_->on_leave_cell = [this](int, int, int, int, bool&) {
    grid_->set_max_rows(1);
    grid_->set_active_cell(2, 1);
  };
  // The handler shrinks the grid to one row and moves the active cell itself. GoToByUser returns
  // false, and the handler's choice of 2,1 stands.
  EXPECT_FALSE(grid_->GoToByUser(1, 2));
  EXPECT_EQ(grid_->active_col(), 2);
  EXPECT_EQ(grid_->active_row(), 1);
}

TEST_F(GridTest, TypedCharactersPassKeyPressOneByOne) {
  int presses = 0;
  grid_->on_key_press = [&](int& key) {
    ++presses;
    if (key == '\'') key = 0;
  };
  // Each of the five characters passes KeyPress, and each multibyte character counts as one.
  // Setting key to 0 drops the quote, and the grid is left in edit mode.
  EXPECT_TRUE(grid_->TypeByUser(2, 1, "a'b审计"));
  EXPECT_EQ(grid_->cell(2, 1), "ab审计");
  EXPECT_EQ(presses, 5);
  EXPECT_TRUE(grid_->edit_mode());

  // Keys the form routes to the grid edit the active cell.
  form_.KeyPressByUser('\'');
  // With the grid focused and editing, the form forwards characters. The first Change comes from
  // TypeByUser, and the dropped quote adds none. 'c' appends and adds one, and each 8 removes one
  // character ('c', then the last multibyte one) and adds one.
  form_.KeyPressByUser('c');
  form_.KeyPressByUser(8);
  form_.KeyPressByUser(8);
  EXPECT_EQ(grid_->cell(2, 1), "ab审");
  EXPECT_EQ(log_, "change 2,1;change 2,1;change 2,1;change 2,1;");

  // A cell that is not being edited starts over with the first character.
  grid_->set_cell(3, 1, "old");
  // Clicking another cell ends edit mode, so the next character replaces the old text instead of
  // appending to it.
  grid_->ClickByUser(3, 1);
  form_.KeyPressByUser('n');
  EXPECT_EQ(grid_->cell(3, 1), "n");
}

TEST_F(GridTest, CellsRefuseTypingWhereTheUserCannotEdit) {
  struct Case {
    const char* name;
    std::function<void(Grid&)> setup;
  };
  // Each case builds a fresh 2 by 2 grid, so no setup carries over to the next. Both TypeByUser
  // and a direct HandleChar must leave the cell empty.
  const Case kCases[] = {
      {"locked cell", [](Grid& g) { g.set_cell_locked(2, 2, true); }},
      {"read-only grid", [](Grid& g) { g.set_operation_mode(Grid::kModeReadOnly); }},
      {"row mode", [](Grid& g) { g.set_operation_mode(Grid::kModeRow); }},
      {"drop-down cell",
       [](Grid& g) {
         g.set_cell_list(2, 2, {"打开", "关闭"});
       }},
      {"disabled grid", [](Grid& g) { g.set_enabled(false); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Grid grid("vs");
    grid.set_max_cols(2);
    grid.set_max_rows(2);
    c.setup(grid);
    EXPECT_FALSE(grid.TypeByUser(2, 2, "x"));
    grid.set_active_cell(2, 2);
    grid.HandleChar('x');
    EXPECT_EQ(grid.cell(2, 2), "");
  }
}

TEST_F(GridTest, DropDownCellsTakeOnlyTheirItems) {
  grid_->set_cell_list(1, 2, {"打开", "关闭"});
  grid_->set_cell(1, 2, "打开");
  // A drop-down cell takes only one of its items, and a plain cell takes no choice at all.
  EXPECT_FALSE(grid_->ChooseByUser(1, 2, "半开"));
  EXPECT_FALSE(grid_->ChooseByUser(1, 1, "打开"));  // a plain cell
  EXPECT_TRUE(grid_->ChooseByUser(1, 2, "打开"));   // unchanged: no Change
  EXPECT_TRUE(grid_->ChooseByUser(1, 2, "关闭"));
  EXPECT_EQ(grid_->cell(1, 2), "关闭");
  EXPECT_EQ(log_, "change 1,2;");
  // An empty list removes the drop-down.
  grid_->set_cell_list(1, 2, {});
  EXPECT_EQ(grid_->cell_list(1, 2), nullptr);
  grid_->set_max_rows(1);
  grid_->set_max_rows(2);
  EXPECT_EQ(grid_->cell_list(1, 2), nullptr);
}

TEST_F(GridTest, KeyDownReachesTheFocusedGridAfterThePreviewUnlessSwallowed) {
  std::string keys;
  form_.set_key_preview(true);
  form_.on_key_down = [&](int& key, int) {
    keys += "form " + std::to_string(key) + ";";
    if (key == 112) key = 0;  // the form keeps F1
  };
  grid_->on_key_down = [&](int& key, int) {
    keys += "grid " + std::to_string(key) + ";";
    if (key == 38) key = 0;
  };
  auto* cancel = form_.Add<CommandButton>("btnClose");
  cancel->set_cancel(true);
  cancel->on_click = [&] { keys += "cancel;"; };
  grid_->ClickByUser(2, 2);
  log_.clear();
  // With key preview the form sees each key first. 112 is swallowed by the form, and 38 reaches
  // the grid and is swallowed there. 40 and 37 move the active cell from 2,2 to 2,3 and then to
  // 1,3. 27 goes from the form to the cancel button and never reaches the grid.
  for (int key : {112, 38, 40, 37, 27}) form_.KeyDownByUser(key, 0);
  EXPECT_EQ(keys, "form 112;form 38;grid 38;form 40;grid 40;form 37;grid 37;form 27;cancel;");
  EXPECT_EQ(log_, "leave 2,2>2,3;leave 2,3>1,3;");
  EXPECT_EQ(grid_->active_col(), 1);
  EXPECT_EQ(grid_->active_row(), 3);

  // Without the focus the grid hears nothing.
  box_->TypeByUser("x");
  keys.clear();
  form_.KeyDownByUser(40, 0);
  EXPECT_EQ(keys, "form 40;");
}

TEST_F(GridTest, WidthsAndModesAreCheckedProperties) {
  grid_->set_col_width(2, 7.5);
  EXPECT_EQ(grid_->col_width(2), 7.5);
  // A column never given a width reads 0. Column 4, a negative width and mode 5 all throw.
  EXPECT_EQ(grid_->col_width(3), 0);
  EXPECT_THROW(grid_->set_col_width(4, 1), ComError);
  EXPECT_THROW(grid_->set_col_width(1, -1), ComError);
  EXPECT_THROW(grid_->set_operation_mode(5), ComError);
  grid_->set_operation_mode(Grid::kModeRow);
  EXPECT_EQ(grid_->property("mode")->get(), "2");
}

}  // namespace
}  // namespace com
