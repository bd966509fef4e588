#include "com/forms/grid.h"

#include "com/error.h"

namespace com {

Grid::Grid(std::string name) : Control(std::move(name), "vaspread") {
  register_property("rows", [this] { return std::to_string(max_rows_); }, nullptr);
  register_property("cols", [this] { return std::to_string(max_cols_); }, nullptr);
}

void Grid::Check(int col, int row) const {
  if (col < 0 || row < 0 || col > max_cols_ || row > max_rows_)
    throw ComError(380, "Invalid property value");
}

void Grid::set_max_rows(int rows) {
  if (rows < 0) throw ComError(380, "Invalid property value");
  if (rows == max_rows_) return;
  max_rows_ = rows;
  std::erase_if(cells_, [&](const auto& c) { return c.first.first > rows; });
  std::erase_if(locks_, [&](const auto& c) { return c.first.first > rows; });
  changed("rows");
}

void Grid::set_max_cols(int cols) {
  if (cols < 0) throw ComError(380, "Invalid property value");
  if (cols == max_cols_) return;
  max_cols_ = cols;
  std::erase_if(cells_, [&](const auto& c) { return c.first.second > cols; });
  std::erase_if(locks_, [&](const auto& c) { return c.first.second > cols; });
  changed("cols");
}

std::string Grid::cell(int col, int row) const {
  Check(col, row);
  auto it = cells_.find({row, col});
  return it == cells_.end() ? std::string() : it->second;
}

void Grid::set_cell(int col, int row, std::string text) {
  Check(col, row);
  std::string& cell = cells_[{row, col}];
  if (cell == text) return;
  cell = std::move(text);
  changed("cells");
}

bool Grid::cell_locked(int col, int row) const {
  Check(col, row);
  auto it = locks_.find({row, col});
  return it == locks_.end() ? locked_ : it->second;
}

void Grid::set_cell_locked(int col, int row, bool locked) {
  Check(col, row);
  if (cell_locked(col, row) == locked) return;
  locks_[{row, col}] = locked;
  changed("locks");
}

void Grid::set_locked(bool locked) {
  locked_ = locked;
  locks_.clear();
  changed("locks");
}

void Grid::set_operation_mode(int mode) {
  if (mode == operation_mode_) return;
  operation_mode_ = mode;
  changed("mode");
}

bool Grid::TypeByUser(int col, int row, const std::string& text) {
  Check(col, row);
  if (row == 0 || col == 0 || operation_mode_ == 1 || cell_locked(col, row)) return false;
  if (!TakeFocusByUser()) return false;
  active_col_ = col;
  active_row_ = row;
  if (cell(col, row) == text) return true;
  set_cell(col, row, text);
  if (on_cell_change) on_cell_change(col, row);
  return true;
}

void Grid::ClickByUser(int col, int row) {
  Check(col, row);
  if (!TakeFocusByUser()) return;
  active_col_ = col;
  active_row_ = row;
  if (on_cell_click) on_cell_click(col, row);
}

}  // namespace com
