#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "com/forms/control.h"

namespace com {

// The spreadsheet grid: cells addressed (column, row) from 1, row 0 holding the column headers
// and column 0 the row headers. A locked cell refuses typing; a new cell takes the grid's lock.
class Grid : public Control {
 public:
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
  // 0 normal, 1 read only, 2 row mode, 3 single selection, 4 multiple selection.
  int operation_mode() const { return operation_mode_; }
  void set_operation_mode(int mode);
  int active_row() const { return active_row_; }
  int active_col() const { return active_col_; }

  // A user types into a cell: false when the grid or the cell refuses (disabled, locked, read
  // only mode); Change follows a text that differs.
  bool TypeByUser(int col, int row, const std::string& text);
  void ClickByUser(int col, int row);

  std::function<void(int col, int row)> on_cell_change;
  std::function<void(int col, int row)> on_cell_click;

 private:
  void Check(int col, int row) const;
  int max_rows_ = 0;
  int max_cols_ = 0;
  bool locked_ = false;
  int operation_mode_ = 0;
  int active_row_ = 0;
  int active_col_ = 0;
  std::map<std::pair<int, int>, std::string> cells_;  // (row, col)
  std::map<std::pair<int, int>, bool> locks_;
};

}  // namespace com
