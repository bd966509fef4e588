#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "com/forms/control.h"

namespace com {

// The spreadsheet grid: cells addressed (column, row) from 1, row 0 holding the column headers
// and column 0 the row headers. A locked cell refuses typing; a new cell takes the grid's lock.
// One cell is active; moving away from it raises LeaveCell, which may cancel the move. A cell
// may be a drop-down cell with a fixed list of texts.
class Grid : public Control {
 public:
  static constexpr int kModeNormal = 0;
  static constexpr int kModeReadOnly = 1;
  static constexpr int kModeRow = 2;  // the whole row is highlighted

  explicit Grid(std::string name);

  int max_rows() const { return max_rows_; }
  // Rows past the new count lose their cells.
  void set_max_rows(int rows);
  int max_cols() const { return max_cols_; }
  void set_max_cols(int cols);
  // Raises 380 for a cell outside the grid.
  std::string cell(int col, int row) const;
  void set_cell(int col, int row, std::string text);
  bool cell_locked(int col, int row) const;
  void set_cell_locked(int col, int row, bool locked);
  // Locks or unlocks every cell, present and future.
  void set_locked(bool locked);
  // A drop-down cell showing one of items, which the user cannot type over; an empty list makes
  // it a plain cell again.
  void set_cell_list(int col, int row, std::vector<std::string> items);
  // nullptr for a plain cell.
  const std::vector<std::string>* cell_list(int col, int row) const;
  // Column width in characters; 0 is the default width.
  double col_width(int col) const;
  void set_col_width(int col, double width);
  // 0 normal, 1 read only, 2 row mode, 3 single selection, 4 multiple selection.
  int operation_mode() const { return operation_mode_; }
  void set_operation_mode(int mode);
  // Whether the active cell is being edited.
  bool edit_mode() const { return edit_mode_; }
  void set_edit_mode(bool editing);
  int active_row() const { return active_row_; }
  int active_col() const { return active_col_; }
  // Silent: no LeaveCell.
  void set_active_cell(int col, int row);

  // A user types into a cell: false when the grid or the cell refuses (disabled, locked, read
  // only mode, a drop-down cell) or LeaveCell kept the user where they were. The cell starts
  // empty and each character passes KeyPress, which may swallow it; Change follows a text that
  // differs.
  bool TypeByUser(int col, int row, const std::string& text);
  // Mouse clicks on a cell: the active cell moves there (LeaveCell), then Click; a double click
  // adds DblClick, also on a locked cell. A right click raises RightClick only.
  bool ClickByUser(int col, int row);
  void DblClickByUser(int col, int row);
  void RightClickByUser(int col, int row);
  // The user moves the active cell (arrow keys, Tab): row may be max_rows + 1, past the last
  // row; LeaveCell reports it, and the active cell moves only to a cell inside the grid.
  bool GoToByUser(int col, int row);
  // Chooses one of a drop-down cell's items; false when the grid refuses or the item is not
  // in the list.
  bool ChooseByUser(int col, int row, const std::string& item);

  // Arrow and page keys move the active cell.
  void HandleKey(int key_code, int shift) override;
  // A character edits the active cell (8 removes the last character).
  void HandleChar(int key_ascii) override;

  std::function<void(int col, int row)> on_cell_change;
  std::function<void(int col, int row)> on_cell_click;
  std::function<void(int col, int row)> on_dbl_click;
  std::function<void(int col, int row)> on_right_click;
  std::function<void(int col, int row, int new_col, int new_row, bool& cancel)> on_leave_cell;

 private:
  void Check(int col, int row) const;
  bool Editable(int col, int row) const;
  // Takes the focus and moves the active cell; false when either was refused.
  bool MoveByUser(int col, int row);
  void Append(int col, int row, int key_ascii);
  int max_rows_ = 0;
  int max_cols_ = 0;
  bool locked_ = false;
  int operation_mode_ = 0;
  bool edit_mode_ = false;
  int active_row_ = 0;
  int active_col_ = 0;
  std::map<std::pair<int, int>, std::string> cells_;  // (row, col)
  std::map<std::pair<int, int>, bool> locks_;
  std::map<std::pair<int, int>, std::vector<std::string>> lists_;
  std::map<int, double> widths_;
};

}  // namespace com
