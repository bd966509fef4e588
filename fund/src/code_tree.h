#pragma once
// Trees over the hierarchical code tables (accounts, regions, project categories): a child's code
// is its parent's code plus its own segment. Items carry the code as data, load their children on
// first expansion and never reload them.
#include <optional>
#include <string>

#include "ui/tree_view.h"

namespace fund {

struct CodeTable {
  // Number of rows under the code `?`: the has-children test of one item.
  const char* has_children_sql;
  // Code and name of the rows under the parent code `?`, in code order, with the has-children
  // count of each: one statement, not a round trip to the server per child.
  const char* children_with_counts_sql;
  // The largest code under the parent `?` as a number, plus one; NULL when there is none. Only
  // for next_child_code.
  const char* next_code_sql;
  // Deletes the row of the code `?`. Only for delete_code_item.
  const char* delete_sql;
};

// s_qybm: the administrative regions, parent in qyfbm.
extern const CodeTable kRegionTable;

enum class ItemLabel { CodeAndName, NameOnly };

// Whether the table holds rows under the code: the has-children test of one item.
bool has_child_rows(const CodeTable& table, const std::string& code);

// An item of a code tree: pictures 1 and 2, the code as data.
ui::TreeItem code_item(const std::string& code, const std::string& label, bool children);

// The children of a tree item on its first expansion, one per row under the item's code, each
// with an expand button when its own has-children test counts a row. Does nothing for an item
// that was expanded before.
void populate_code_item(ui::TreeView& tree, long handle, const CodeTable& table, ItemLabel label);

// Shows a row just saved under the parent item. A parent not yet expanded loads all its children
// now, the new one included, instead of hiding them behind its expanded-once flag; either way the
// parent is marked loaded and shows an expand button.
void add_saved_item(ui::TreeView& tree, long parent, const CodeTable& table, ItemLabel label,
                    const std::string& code, const std::string& name);

// Deletes the row of a tree item without sub-items, after the user confirms: refuses an item with
// an expand button or with rows below it in the table, commits a successful delete and removes the
// item once the commit went through; a failing delete or commit is rolled back, its error shown,
// and the item kept. True when the item was removed.
bool delete_code_item(ui::TreeView& tree, long handle, const CodeTable& table,
                      const std::string& code);

// The next code under a parent (largest child code as a number, plus one), as text; nothing when
// the parent has no child or the read failed.
std::optional<std::string> next_child_code(const CodeTable& table, const std::string& parent);

// The name part of an item label "code name": what follows the code and the blank.
std::string label_name(const std::string& label, const std::string& code);

}  // namespace fund
