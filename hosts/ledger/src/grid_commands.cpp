// The host's commands on grids, trees and pop-up menus of the open dialog, and how it shows a
// pop-up menu while one is open.
#include "com/forms/form.h"
#include "com/forms/grid.h"
#include "com/forms/menu.h"
#include "com/forms/tree_view.h"
#include "control_args.h"
#include "ledger_host.h"

namespace ledgerhost {

using hostscript::ScriptError;

// Each grid command starts here: the control must be a grid, enabled and visible, else a
// ScriptError names it.
com::Grid& LedgerHost::usable_grid(const std::string& name) {
  auto& grid = as<com::Grid>(control(name), "a grid");
  require_usable(grid);
  return grid;
}

// COL ROW of a cell; past_end lets ROW name the row after the last.
std::pair<int, int> LedgerHost::grid_cell(const com::Grid& grid, const std::string& col_text,
                                          const std::string& row_text, bool past_end) {
  // Both indices are 1-based. With past_end a grid of 5 rows accepts row 6, so goto can step off
  // the end, while the other commands stop at 5.
  int col = number(col_text), row = number(row_text);
  if (col < 1 || col > grid.max_cols() || row < 1 || row > grid.max_rows() + (past_end ? 1 : 0))
    throw ScriptError("no cell " + col_text + " " + row_text + " in " + grid.name());
  return {col, row};
}

void LedgerHost::grid_click(const Args& a) {
  com::Grid& grid = usable_grid(a[1]);
  auto [col, row] = grid_cell(grid, a[2], a[3]);
  // cellclick and dblclick share this handler; a[0] is the command word, and it picks the event.
  if (a[0] == "dblclick") {
    grid.DblClickByUser(col, row);
  } else {
    grid.ClickByUser(col, row);
  }
}

void LedgerHost::grid_right_click(const Args& a) {
  com::Grid& grid = usable_grid(a[1]);
  // The click lands in column 1; passing "1" uses grid_cell only to check the row.
  grid.RightClickByUser(1, grid_cell(grid, "1", a[2]).second);
}

void LedgerHost::grid_goto(const Args& a) {
  com::Grid& grid = usable_grid(a[1]);
  auto [col, row] = grid_cell(grid, a[2], a[3], true);
  grid.GoToByUser(col, row);
}

void LedgerHost::grid_choose(const Args& a) {
  com::Grid& grid = usable_grid(a[1]);
  auto [col, row] = grid_cell(grid, a[2], a[3]);
  // A null list marks a cell without a drop-down. ChooseByUser returning false means the cell
  // refused the item.
  const auto* items = grid.cell_list(col, row);
  if (!items)
    throw ScriptError("cell " + a[2] + " " + a[3] + " of " + grid.name() + " has no list");
  if (!grid.ChooseByUser(col, row, a[4]))
    throw ScriptError("cell " + a[2] + " " + a[3] + " of " + grid.name() + " refuses " + a[4]);
}

void LedgerHost::tree_select(const Args& a) {
  auto& tree = as<com::TreeView>(control(a[1]), "a tree");
  require_usable(tree);
  // The key must exist before the selection event is raised.
  if (!tree.Find(a[2])) throw ScriptError("no item " + a[2] + " in " + tree.name());
  tree.SelectByUser(a[2]);
}

void LedgerHost::key_press(const Args& a) {
  int code = number(a[1]);
  // Codes run from 1 to 0x10FFFF, the highest Unicode code point.
  if (code < 1 || code > 0x10FFFF) throw ScriptError("keypress takes a character code");
  dialog().KeyPressByUser(code);
}

// Prints the menu's items, which are the form's controls whose parent is this menu. It then keeps
// executing script lines while this menu stays the form's popup and the runner still steps. A
// click on an item or key 27 in the script is what ends it.
void LedgerHost::show_popup(com::Form& form, com::Menu& menu) {
  out_ << "popup " << menu.name() << "\n";
  for (const auto& c : form.controls()) {
    auto* item = dynamic_cast<const com::Menu*>(c.get());
    if (item && item->parent() == menu.name())
      out_ << "  item " << item->name() << " " << hostscript::quote(item->text())
           << " enabled=" << item->enabled() << "\n";
  }
  // The lines up to the choice act while it is open.
  while (form.popup() == &menu && runner_.step()) {
  }
}

}  // namespace ledgerhost
