/*
 * A spreadsheet-like grid whose cell text, per-cell locks and drop-down lists are kept sparsely in
 * maps keyed (row, col). Row 0 and column 0 are headers and are never editable. Every user move
 * goes through MoveByUser, which gives on_leave_cell a veto. Typing, key handling and choosing
 * fire on_cell_change only when the cell text actually changes.
 */
#include "com/forms/grid.h"

#include <algorithm>

#include "com/error.h"
#include "unicode/utf8.h"

namespace com {
namespace {

// Error 380, shared by every out-of-range argument in this file.
[[noreturn]] void Invalid() { throw ComError(380, "Invalid property value"); }

// The code points of a UTF-8 text.
std::vector<int> CodePoints(const std::string& text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size();)
    out.push_back(static_cast<int>(unicode::next_code_point(text, i)));
  return out;
}

// Pops trailing continuation bytes, then the lead byte, removing one whole code point. For
// example, C3 A9 loses A9, then C3.
void DropLastUtf8(std::string& s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  if (!s.empty()) s.pop_back();
}

constexpr int kKeyBack = 8;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
// PageUp and PageDown move by this many rows.
constexpr int kPageRows = 10;

}  // namespace

Grid::Grid(std::string name) : Control(std::move(name), "vaspread") {
  register_property(
      "rows", [this] { return std::to_string(max_rows_); }, nullptr);
  register_property(
      "cols", [this] { return std::to_string(max_cols_); }, nullptr);
  register_property(
      "mode", [this] { return std::to_string(operation_mode_); }, nullptr, false);
  register_property(
      "editmode", [this] { return ui::bool_text(edit_mode_); }, nullptr, false);
  register_property(
      "activecell",
      [this] { return std::to_string(active_col_) + "," + std::to_string(active_row_); }, nullptr,
      false);
}

// Indices run from 0 to the maximum inclusive, so with max_rows_ 5, rows 0 through 5 are valid.
void Grid::Check(int col, int row) const {
  if (col < 0 || row < 0 || col > max_cols_ || row > max_rows_) Invalid();
}

void Grid::set_max_rows(int rows) {
  if (rows < 0) Invalid();
  if (rows == max_rows_) return;
  max_rows_ = rows;
  // Shrinking drops the text, locks and lists beyond the new last row, and pulls the active row
  // back inside.
  std::erase_if(cells_, [&](const auto& c) { return c.first.first > rows; });
  std::erase_if(locks_, [&](const auto& c) { return c.first.first > rows; });
  std::erase_if(lists_, [&](const auto& c) { return c.first.first > rows; });
  if (active_row_ > rows) active_row_ = rows;
  changed("rows");
}

void Grid::set_max_cols(int cols) {
  if (cols < 0) Invalid();
  if (cols == max_cols_) return;
  max_cols_ = cols;
  std::erase_if(cells_, [&](const auto& c) { return c.first.second > cols; });
  std::erase_if(locks_, [&](const auto& c) { return c.first.second > cols; });
  std::erase_if(lists_, [&](const auto& c) { return c.first.second > cols; });
  if (active_col_ > cols) active_col_ = cols;
  changed("cols");
}

std::string Grid::cell(int col, int row) const {
  Check(col, row);
  // The maps are keyed (row, col) even though the API takes (col, row).
  auto it = cells_.find({row, col});
  return it == cells_.end() ? std::string() : it->second;
}

void Grid::set_cell(int col, int row, std::string text) {
  Check(col, row);
  // Writing creates an entry even for empty text; notification happens only on a change.
  auto& c = cells_[{row, col}];
  if (c == text) return;
  c = std::move(text);
  changed("cells");
}

bool Grid::cell_locked(int col, int row) const {
  Check(col, row);
  auto it = locks_.find({row, col});
  // A cell with no lock of its own follows the grid-wide locked_.
  return it == locks_.end() ? locked_ : it->second;
}

void Grid::set_cell_locked(int col, int row, bool locked) {
  Check(col, row);
  locks_[{row, col}] = locked;
  changed("cells");
}

void Grid::set_locked(bool locked) {
  locked_ = locked;
  // Per-cell locks are cleared, so the grid-wide value then applies to every cell.
  locks_.clear();
  changed("cells");
}

void Grid::set_cell_list(int col, int row, std::vector<std::string> items) {
  Check(col, row);
  // An empty list removes the entry, so the cell counts as list-free and becomes typable again.
  if (items.empty()) {
    lists_.erase({row, col});
  } else {
    lists_[{row, col}] = std::move(items);
  }
  changed("cells");
}

const std::vector<std::string>* Grid::cell_list(int col, int row) const {
  Check(col, row);
  auto it = lists_.find({row, col});
  // The pointer refers into lists_ and stays valid until that entry is erased.
  return it == lists_.end() ? nullptr : &it->second;
}

double Grid::col_width(int col) const {
  if (col < 0 || col > max_cols_) Invalid();
  auto it = widths_.find(col);
  // 0 means no width was set for the column.
  return it == widths_.end() ? 0 : it->second;
}

void Grid::set_col_width(int col, double width) {
  if (col < 0 || col > max_cols_ || width < 0) Invalid();
  widths_[col] = width;
  changed("widths");
}

void Grid::set_operation_mode(int mode) {
  // Only modes 0 through 4 are accepted.
  if (mode < 0 || mode > 4) Invalid();
  if (mode == operation_mode_) return;
  operation_mode_ = mode;
  changed("mode");
}

void Grid::set_edit_mode(bool editing) {
  if (editing == edit_mode_) return;
  edit_mode_ = editing;
  changed("editmode");
}

void Grid::set_active_cell(int col, int row) {
  Check(col, row);
  if (col == active_col_ && row == active_row_) return;
  active_col_ = col;
  active_row_ = row;
  changed("activecell");
}

// Headers, read-only mode, row mode and locked cells are not editable.
bool Grid::Editable(int col, int row) const {
  return row > 0 && col > 0 && operation_mode_ != kModeReadOnly && operation_mode_ != kModeRow &&
         !cell_locked(col, row);
}

bool Grid::MoveByUser(int col, int row) {
  if (!TakeFocusByUser()) return false;
  if (col == active_col_ && row == active_row_) return true;
  const int old_col = active_col_, old_row = active_row_;
  // on_leave_cell runs only when leaving a data cell, and it may cancel or reshape the grid.
  if (old_row > 0 && old_col > 0 && on_leave_cell) {
    bool cancel = false;
    on_leave_cell(old_col, old_row, col, row, cancel);
    if (cancel) return false;
  }
  // A target the handler removed, or one past the last row, leaves the handler's cell current.
  if (row < 1 || row > max_rows_ || col < 1 || col > max_cols_) return false;
  set_active_cell(col, row);
  // Every move ends any edit in progress.
  set_edit_mode(false);
  return true;
}

bool Grid::TypeByUser(int col, int row, const std::string& text) {
  Check(col, row);
  // Checked before the move so that a refused cell fires no on_leave_cell. Checked again after it,
  // because that handler may lock the cell or change the mode.
  if (!Editable(col, row) || cell_list(col, row)) return false;
  if (!MoveByUser(col, row) || !Editable(col, row)) return false;
  set_edit_mode(true);
  std::string typed;
  // Each code point is offered to on_key_press, and any that is 0 afterwards is left out. The
  // typed text replaces the whole cell.
  for (int cp : CodePoints(text)) {
    if (on_key_press) on_key_press(cp);
    if (cp != 0) unicode::append_utf8(typed, static_cast<char32_t>(cp));
  }
  if (cell(col, row) == typed) return true;
  set_cell(col, row, typed);
  if (on_cell_change) on_cell_change(col, row);
  return true;
}

bool Grid::ClickByUser(int col, int row) {
  Check(col, row);
  if (!MoveByUser(col, row)) return false;
  if (on_cell_click) on_cell_click(col, row);
  return true;
}

void Grid::DblClickByUser(int col, int row) {
  if (ClickByUser(col, row) && on_dbl_click) on_dbl_click(col, row);
}

// A right click neither moves nor takes focus; only disabled or hidden grids ignore it.
void Grid::RightClickByUser(int col, int row) {
  Check(col, row);
  if (!enabled() || !visible()) return;
  if (on_right_click) on_right_click(col, row);
}

bool Grid::GoToByUser(int col, int row) {
  // One row past the last is allowed so on_leave_cell can see it. For example, with 5 rows,
  // GoTo(1, 6) fires the handler; the move then succeeds only if the handler raised the row count
  // to 6.
  if (col < 1 || col > max_cols_ || row < 1 || row > max_rows_ + 1) Invalid();
  return MoveByUser(col, row);
}

bool Grid::ChooseByUser(int col, int row, const std::string& item) {
  Check(col, row);
  const auto* items = cell_list(col, row);
  // Only an item from the cell's own list can be chosen.
  if (!items || std::find(items->begin(), items->end(), item) == items->end()) return false;
  if (operation_mode_ == kModeReadOnly || operation_mode_ == kModeRow || cell_locked(col, row))
    return false;
  if (!MoveByUser(col, row)) return false;
  if (cell(col, row) == item) return true;
  set_cell(col, row, item);
  if (on_cell_change) on_cell_change(col, row);
  return true;
}

void Grid::HandleKey(int key_code, int) {
  // Keys do nothing while the active cell is a header.
  if (active_row_ < 1 || active_col_ < 1) return;
  int col = active_col_, row = active_row_;
  switch (key_code) {
    case kKeyLeft:
      col = std::max(col - 1, 1);
      break;
    case kKeyRight:
      col = std::min(col + 1, max_cols_);
      break;
    case kKeyUp:
      row = std::max(row - 1, 1);
      break;
    case kKeyDown:
      row = row + 1;
      break;  // past the last row is reported, not entered
    case kKeyPageUp:
      row = std::max(row - kPageRows, 1);
      break;
    case kKeyPageDown:
      // Moves at most kPageRows, capped at the last row but always at least one further. With 10
      // rows, row 8 goes to 10, and row 10 goes to 11, which MoveByUser refuses.
      row = std::min(row + kPageRows, std::max(max_rows_, row + 1));
      break;
    default:
      return;
  }
  // Going through MoveByUser lets on_leave_cell see and veto key moves.
  MoveByUser(col, row);
}

void Grid::HandleChar(int key_ascii) {
  if (!enabled() || active_row_ < 1 || active_col_ < 1) return;
  if (!Editable(active_col_, active_row_) || cell_list(active_col_, active_row_)) return;
  // Control characters other than backspace are ignored.
  if (key_ascii < 32 && key_ascii != kKeyBack) return;
  // Outside edit mode the first key replaces the cell. A cell "12" typed '5' becomes "5", and a
  // following '6' makes it "56".
  std::string text = edit_mode_ ? cell(active_col_, active_row_) : std::string();
  set_edit_mode(true);
  // Backspace outside edit mode starts from empty, so it clears a filled cell.
  if (key_ascii == kKeyBack) {
    DropLastUtf8(text);
  } else {
    unicode::append_utf8(text, static_cast<char32_t>(key_ascii));
  }
  if (text == cell(active_col_, active_row_)) return;
  set_cell(active_col_, active_row_, text);
  if (on_cell_change) on_cell_change(active_col_, active_row_);
}

}  // namespace com
