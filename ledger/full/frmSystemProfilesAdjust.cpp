/*
 * Runs the adjusting-period tab of the system-parameters form: the switch that turns adjusting
 * periods on, and a grid defining periods numbered after the ordinary periods. AdjustPeriodTab
 * works on form_: it adds its own grid in Build and uses the form's menu, check box, tab control
 * and alert label. LoadRights reads the add, delete and edit rights by which LoadAdjustPeriods
 * shapes the grid, so it must be called first for those rights to take effect. With the add right,
 * the grid ends in an empty entry row that a double click turns into the next definition. Only the
 * last definition can be deleted, which keeps the numbers without gaps.
 */
#include "frmSystemProfilesAdjust.h"

#include <algorithm>
#include <cctype>

#include "FormPlacement.h"
#include "MMTS.h"
#include "MParse.h"
#include "Publics.h"
#include "Strings.h"
#include "SysObjects.h"
#include "Text.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/grid.h"
#include "com/forms/menu.h"
#include "com/forms/tab_control.h"
#include "com/msgbox.h"
#include "frmSystemProfiles.h"

namespace ledger {

using Publics::Trapped;

namespace {

// Grid column indexes; row 0 holds the headers.
constexpr int kColNumber = 1, kColName = 2, kColDescription = 3;
constexpr Placement kPlacement[] = {
    {Placement::Kind::Bound, "vsAdjustPeriod", nullptr, "Stab(4)", 240, 600, 9210, 6060},
};
// No adjusting period may be numbered above 366.
constexpr int kPeriodLimit = 367;
// The grid's key handlers discard a key by setting it to 0: the apostrophe is never typed, and the
// up, down, page-up and page-down keys never move the cursor.
constexpr int kKeyApostrophe = 39;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyUp = 38, kKeyDown = 40;

// A stored number too large for an int is the runtime's overflow (6), trapped like any error.
int Number(const com::Variant& v) { return com::FixLong(com::Val(v)); }

// Deletion state for the life of a scope, also when an error leaves it.
class Deleting {
 public:
  // Sets the flag when constructed and clears it when destroyed; copying is deleted, so only one
  // object resets the flag.
  explicit Deleting(bool& flag) : flag_(flag) { flag_ = true; }
  ~Deleting() { flag_ = false; }
  Deleting(const Deleting&) = delete;
  Deleting& operator=(const Deleting&) = delete;

 private:
  bool& flag_;
};

}  // namespace

com::Grid& AdjustPeriodTab::grid() const { return form_.Get<com::Grid>("vsAdjustPeriod"); }

// The delete menu and the switch check box are fetched from the form, not created here, so they
// must already exist when Build runs.
void AdjustPeriodTab::Build() {
  auto* g = form_.Add<com::Grid>("vsAdjustPeriod");
  g->set_max_cols(3);
  g->set_cell(kColNumber, 0, "调整期间");
  g->set_cell(kColName, 0, "名称");
  g->set_cell(kColDescription, 0, "说明");
  // Row mode selects whole rows. FocusCell switches to normal mode for editing, a single click
  // returns to row mode, and RightClick and LeaveCell act according to the mode they find.
  g->set_operation_mode(com::Grid::kModeRow);
  g->on_key_press = [](int& key) {
    if (key == kKeyApostrophe) key = 0;
  };
  g->on_key_down = [](int& key, int) {
    if (key == kKeyUp || key == kKeyDown || key == kKeyPageUp || key == kKeyPageDown) key = 0;
  };
  g->on_cell_click = [g](int, int) { g->set_operation_mode(com::Grid::kModeRow); };
  g->on_right_click = [this](int col, int row) { Trapped([&] { RightClick(col, row); }); };
  g->on_dbl_click = [this](int col, int row) { Trapped([&] { DblClick(col, row); }); };
  g->on_cell_change = [this](int col, int row) { Trapped([&] { TextChanged(col, row); }); };
  g->on_leave_cell = [this](int col, int row, int new_col, int new_row, bool&) {
    Trapped([&] { LeaveCell(col, row, new_col, new_row); });
  };
  form_.Get<com::Menu>("mnuDelete").on_click = [this] { Trapped([this] { DeleteMenuClick(); }); };
  form_.Get<com::CheckBox>("chkAdjustPeriodCheckStart").on_click = [this] {
    Trapped([this] { OptionClick(); });
  };
  Place(form_, kPlacement);
}

void AdjustPeriodTab::LoadOption(const std::string& connection) {
  com::Variant reader = SysObjects::GetSystemProfileObject();
  // GR DataType is read with a default of 1, and values up to 2 count as a single account set. A
  // value of 3, for example, makes a group set: its box is disabled and its tab stays hidden.
  single_set_ = com::Val(com::Call(reader, "GetSystemProfile", "GR", "DataType", 1)) <= 2;
  auto& box = form_.Get<com::CheckBox>("chkAdjustPeriodCheckStart");
  if (!single_set_)
    box.set_tool_tip(MMTS::ResText(
        "集团账套的调整期间定义在【系统设置－－集团基础数据平台－－参数控制】中设置"));
  if (form_.administrator()) {
    com::Variant info = com::CreateObject(Strings::kAdjustPeriodInfo);
    // Once the server reports adjusting periods in use, the box is forced on and locked, so the
    // switch cannot be turned off again.
    if (com::Val(com::Call(info, "CheckAdjustIsUsed", connection)) != 0) {
      box.set_value(com::vbChecked);
      box.set_enabled(false);
    } else {
      box.set_enabled(single_set_);
    }
  } else {
    box.set_enabled(false);
  }
  form_.Get<com::TabControl>("Stab").set_tab_visible(kAdjustPeriodTab,
                                                     single_set_ && box.value() == com::vbChecked);
  grid().set_enabled(form_.administrator());
}

void AdjustPeriodTab::LoadRights(const std::string& connection) {
  com::Variant info = com::CreateObject(Strings::kAdjustPeriodInfo);
  may_add_ = com::Call(info, "CheckCanAddAdjustPeriod", connection).ToBool();
  may_delete_ = com::Call(info, "CheckCandelAdjustPeriod", connection).ToBool();
  may_edit_ = com::Call(info, "CheckCanEditAdjustPeriod", connection).ToBool();
}

void AdjustPeriodTab::OptionClick() {
  const bool on = form_.Get<com::CheckBox>("chkAdjustPeriodCheckStart").value() == com::vbChecked;
  form_.Get<com::TabControl>("Stab").set_tab_visible(kAdjustPeriodTab, on && single_set_);
  // The switch is sent to the server at once, ahead of the form's own save; switched_ and
  // server_switch_ record this so that Closing can bring it back in line with the stored profile.
  com::Variant update = com::CreateObject(Strings::kAdjustPeriodUpdate);
  switched_ = true;
  server_switch_ = on;
  com::Call(update, "SetAdjustVisible", MParse::GetPropsString(), on);
  form_.MarkChanged(true);
}

void AdjustPeriodTab::Closing() {
  // Only runs after the switch was clicked. A fresh reader is refreshed, and if the stored
  // AdjustPeriodCheck differs from the value last sent (for example, true was sent but the profile
  // still holds 0), the stored value is sent so the server and the profile agree.
  if (!switched_) return;
  Trapped([this] {
    com::Variant reader = com::CreateObject(Strings::kProfileReader);
    com::Call(reader, "Refresh");
    const bool stored =
        com::Val(com::Call(reader, "GetSystemProfile", "GL", "AdjustPeriodCheck", "0")) != 0;
    if (stored == server_switch_) return;
    com::Variant update = com::CreateObject(Strings::kAdjustPeriodUpdate);
    com::Call(update, "SetAdjustVisible", MParse::GetPropsString(), stored);
    server_switch_ = stored;
  });
}

void AdjustPeriodTab::LoadAdjustPeriods() {
  // loaded_ stays false if anything below fails. The name check then passes, SaveAdjustPeriods
  // does nothing, and the tab is hidden.
  loaded_ = false;
  bool failed = com::Trap([this] {
    com::Variant reader = SysObjects::GetSystemProfileObject();
    period_count_ = Number(com::Call(reader, "GetSystemProfile", "GL", "PeriodCount", "0"));
    com::Variant info = com::CreateObject(Strings::kAdjustPeriodInfo);
    com::Variant rs = com::Call(info, "GetPeriodRS", MParse::GetPropsString());
    com::Grid& g = grid();
    g.set_cell(kColNumber, 0, MMTS::ResText("调整期间"));
    g.set_cell(kColName, 0, MMTS::ResText("名称"));
    g.set_cell(kColDescription, 0, MMTS::ResText("说明"));
    const std::string language = Upper(MParse::GetPropValue("Language"));
    // Width is 7 for CHS or CHT and 13 otherwise, and it is doubled when the cached language is
    // EN, giving 26 for example.
    double width = language == "CHS" || language == "CHT" ? 7 : 13;
    if (Upper(MMTS::CachedLanguage()) == "EN") width *= 2;
    g.set_col_width(kColNumber, width);
    g.set_max_rows(0);
    int rows = 0;
    // Without stored definitions, one row is proposed, numbered period_count_ + 1 (13 for 12
    // periods), with a preset name and description; stored_rows_ set to 0 marks it as not yet
    // stored.
    if (!rs.IsObject() || rs.IsNothing() || com::Get(rs, "EOF").ToBool()) {
      g.set_max_rows(1);
      g.set_cell(kColNumber, 1, std::to_string(period_count_ + 1));
      g.set_cell(kColName, 1, Trim(MMTS::ResText("审计调整")));
      g.set_cell(kColDescription, 1,
                 Trim(MMTS::ResText("用于年度会计报表外部审计调整分录的录入.")));
      rows = 1;
      stored_rows_ = 0;
    } else {
      for (; !com::Get(rs, "EOF").ToBool(); com::Call(rs, "MoveNext")) {
        g.set_max_rows(++rows);
        com::Variant number = com::Get(rs, "Collect", "FNumber");
        g.set_cell(kColNumber, rows, std::to_string(number.IsNull() ? 0 : Number(number)));
        g.set_cell(kColName, rows, com::Get(rs, "Collect", "FName").ToString());
        g.set_cell(kColDescription, rows, com::Get(rs, "Collect", "FDescription").ToString());
      }
      stored_rows_ = rows;
    }
    if (may_add_) g.set_max_rows(rows + 1);
    if (may_edit_) {
      // The number is never typed over.
      g.set_locked(false);
      for (int row = 1; row <= g.max_rows(); ++row) g.set_cell_locked(kColNumber, row, true);
    } else {
      // Without the right every cell, present and to come, stays shut: a double click is not
      // the only way into a cell (a click, the arrow keys and typing are another).
      g.set_locked(true);
    }
    loaded_ = true;
  });
  if (failed) {
    Publics::ShowErrorInfo();
    form_.Get<com::TabControl>("Stab").set_tab_visible(kAdjustPeriodTab, false);
  }
}

int AdjustPeriodTab::DefinitionRows() const { return grid().max_rows() - (may_add_ ? 1 : 0); }

std::string AdjustPeriodTab::Name(int row) const { return Trim(grid().cell(kColName, row)); }

void AdjustPeriodTab::FocusCell(int row, int col) {
  com::Grid& g = grid();
  g.set_operation_mode(com::Grid::kModeNormal);
  g.set_active_cell(col, row);
  g.set_edit_mode(true);
  form_.SetFocus(g);
}

int AdjustPeriodTab::NextPeriodNumber(int row) const {
  return row > 1 ? Number(grid().cell(kColNumber, row - 1)) : period_count_;
}

void AdjustPeriodTab::DblClick(int col, int row) {
  com::Grid& g = grid();
  if (!may_edit_) {
    g.set_cell_locked(col, row, true);
    return;
  }
  if (col != kColNumber) g.set_cell_locked(col, row, false);
  g.set_operation_mode(com::Grid::kModeNormal);
  if (!may_add_ || row != g.max_rows()) {
    FocusCell(row, col == kColNumber ? kColName : col);
    return;
  }
  // The entry row: it becomes a definition once the row above has something in it.
  if (row > 1 && Name(row - 1).empty() && Trim(g.cell(kColDescription, row - 1)).empty()) {
    g.set_operation_mode(com::Grid::kModeRow);
    return;
  }
  g.set_cell(kColNumber, row, std::to_string(NextPeriodNumber(row) + 1));
  FocusCell(row, kColName);
  // Caps numbers at 366. With 12 periods last_row is 355, so row 354 can be numbered 366, while
  // double-clicking row 355 numbers it 367 and then clears and locks it.
  const int last_row = kPeriodLimit - period_count_;
  if (g.max_rows() < last_row) {
    g.set_max_rows(g.max_rows() + 1);
    g.set_cell_locked(kColNumber, g.max_rows(), true);
  }
  if (row == last_row) {
    for (int c : {kColNumber, kColName, kColDescription}) {
      g.set_cell(c, row, "");
      g.set_cell_locked(c, row, true);
    }
  }
}

void AdjustPeriodTab::RightClick(int, int row) {
  com::Grid& g = grid();
  // Acts only in row mode and only on a definition row; the entry row gets no menu, and without
  // the delete right the menu still appears with its item disabled.
  if (g.operation_mode() != com::Grid::kModeRow || row > DefinitionRows()) return;
  // The pop-up acts on the row under the pointer.
  g.set_active_cell(std::max(g.active_col(), 1), row);
  form_.Get<com::Menu>("mnuDelete").set_enabled(may_delete_);
  form_.PopupMenu(form_.Get<com::Menu>("mnuDel"));
}

void AdjustPeriodTab::DeleteMenuClick() {
  // While deleting_ is set, DropUnstoredEmptyRow does nothing, so cell leaves during the question
  // and messages remove no row of their own accord.
  Deleting deleting(deleting_);
  if (may_delete_) DeleteAdjustPeriod(true);
}

void AdjustPeriodTab::TextChanged(int col, int row) {
  form_.MarkChanged(true);
  com::Grid& g = grid();
  if (!g.cell(col, row).empty() && Trim(g.cell(col, row)).empty()) g.set_cell(col, row, "");
}

void AdjustPeriodTab::LeaveCell(int col, int row, int new_col, int new_row) {
  com::Grid& g = grid();
  if (g.operation_mode() == com::Grid::kModeRow) {
    g.set_operation_mode(com::Grid::kModeNormal);
    DropUnstoredEmptyRow(row, new_row);
    return;
  }
  g.set_cell(col, row, Trim(g.cell(col, row)));
  // Moving on to the description of a row still without a name only warns.
  const bool to_description =
      row != DefinitionRows() && new_row == row && new_col == kColDescription && Name(row).empty();
  // Outside row mode the cell is trimmed first. Unless the move goes to the description of the
  // same unnamed row, an empty row may be dropped, and a move below the last row brings the cursor
  // back to the last definition's name.
  if (!to_description) {
    DropUnstoredEmptyRow(row, new_row);
    if (new_row > g.max_rows()) FocusCell(DefinitionRows(), kColName);
  }
  RefreshAlert();
}

void AdjustPeriodTab::DropUnstoredEmptyRow(int row, int new_row) {
  // A stored row keeps its place: the name check catches it.
  if (row != DefinitionRows() || row <= stored_rows_ || !Name(row).empty() || new_row == row ||
      deleting_)
    return;
  // The row is dropped silently only when it is the last definition, lies beyond stored_rows_, has
  // no name, is being left for another row, and no deletion is running. With 3 stored rows, for
  // example, an unnamed row 4 left for row 2 is dropped.
  DeleteAdjustPeriod(false);
}

void AdjustPeriodTab::DeleteAdjustPeriod(bool ask) {
  com::Grid& g = grid();
  const int row = g.active_row();
  if (row < 1) return;
  const int number = Number(g.cell(kColNumber, row));
  if (ask && Publics::AskQuestion(MMTS::ResTextFmt("是否删除第%1期?", {number})) != com::vbYes)
    return;
  // Checks in order: row 1 is preset; only the last definition may go, so the numbers stay without
  // a gap; and the server must not report the number as in use.
  if (row == 1) {
    if (ask) Publics::ShowMessage(MMTS::ResText("此调整期间为系统预设期间，不允许删除！"));
    return;
  }
  if (row != DefinitionRows()) {
    if (ask) Publics::ShowMessage(MMTS::ResText("删除此调整期间后将导致断号，不允许删除！"));
    return;
  }
  const std::string connection = MParse::GetPropsString();
  com::Variant info = com::CreateObject(Strings::kAdjustPeriodInfo);
  if (Number(com::Call(info, "CheckAdjustIsUsed", connection, number)) != 0) {
    if (ask) Publics::ShowMessage(MMTS::ResText("此调整期间已经被使用，不允许删除！"));
    return;
  }
  com::Variant update = com::CreateObject(Strings::kAdjustPeriodUpdate);
  if (!com::Call(update, "DeleteRow", connection, number).ToBool())
    com::Err().Raise(5, "frmSystemProfiles.DeleteAdjustPeriod",
                     MMTS::ResTextFmt("第%1期未能删除！", {number}));
  stored_rows_ = std::min(stored_rows_, row - 1);
  RemoveLastRow();
}

void AdjustPeriodTab::RemoveLastRow() {
  com::Grid& g = grid();
  const int row = g.active_row();
  // The active row is cleared and the last grid row removed. With the add right, the cleared row
  // becomes the new entry row: definitions 1-4 plus entry row 5 end up as definitions 1-3 and
  // entry row 4.
  for (int c : {kColNumber, kColName, kColDescription}) g.set_cell(c, row, "");
  g.set_operation_mode(com::Grid::kModeNormal);
  g.set_max_rows(g.max_rows() - 1);
  FocusCell(DefinitionRows(), kColName);
  form_.MarkChanged(true);
}

bool AdjustPeriodTab::CheckAdjustPeriodNames(int& row) const {
  // Hidden, the definitions can be neither seen nor mended: a name missing there must not hold up
  // the rest of the dialog.
  if (!loaded_ || !form_.Get<com::TabControl>("Stab").tab_visible(kAdjustPeriodTab)) return true;
  return AllNamed(row);
}

bool AdjustPeriodTab::AllNamed(int& row) const {
  for (int r = 1; r <= DefinitionRows(); ++r) {
    if (Name(r).empty()) {
      row = r;
      return false;
    }
  }
  return true;
}

void AdjustPeriodTab::ShowMissingName(int row) {
  {
    // deleting_ is held while the message shows, so the focus loss it causes does not drop the
    // unnamed row being reported.
    Deleting deleting(deleting_);
    Publics::ShowMessage(MMTS::ResText(Strings::kMissingName));
  }
  auto& stab = form_.Get<com::TabControl>("Stab");
  if (stab.tab_visible(kAdjustPeriodTab)) stab.set_tab(kAdjustPeriodTab);
  RefreshAlert();
  if (row > 0) FocusCell(row, kColName);
}

void AdjustPeriodTab::RefreshAlert() {
  int row = 0;
  const bool missing = !CheckAdjustPeriodNames(row);
  form_.Get<com::Control>("lblAdjustPeriodAlert")
      .set_visible(missing && form_.Get<com::TabControl>("Stab").tab() == kAdjustPeriodTab);
}

void AdjustPeriodTab::SaveAdjustPeriods(const std::string& connection) {
  if (!loaded_) return;
  const int rows = DefinitionRows();
  // With tab 4 shown the name check has passed; hidden, definitions without a name stay as the
  // server holds them.
  int unnamed = 0;
  // Nothing is sent when no definition exists or when any definition lacks a name; definitions are
  // keyed "1" to "n" in grid order.
  if (rows < 1 || !AllNamed(unnamed)) return;
  com::Grid& g = grid();
  com::Variant items = com::CreateObject(Strings::kSuiteDictionary);
  for (int row = 1; row <= rows; ++row) {
    com::Variant item = com::CreateObject(Strings::kSuiteDictionary);
    com::Call(item, "SetValue", "FNumber", Number(g.cell(kColNumber, row)));
    com::Call(item, "SetValue", "FName", Name(row));
    com::Call(item, "SetValue", "FDes", Trim(g.cell(kColDescription, row)));
    com::Call(items, "SetValue", std::to_string(row), item);
  }
  com::Variant update = com::CreateObject(Strings::kAdjustPeriodUpdate);
  if (!com::Call(update, "UpdateProfile", connection, items).ToBool())
    com::Err().Raise(5, "frmSystemProfiles.SaveAdjustPeriods", MMTS::ResText("调整期间未能保存！"));
  stored_rows_ = rows;
}

}  // namespace ledger
