#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

struct TreeItem {
  std::string label;
  std::string data;
  int picture = 0;
  int selected_picture = 0;
  bool children = false;  // shows an expand button
  bool expanded_once = false;
  bool expanded = false;
  bool selected = false;
};

enum class TreeRelation { Root, Next, Previous, Parent, Child, Current };

// Tree view with item handles. As in the 4GL runtime, select_item and expand_item raise the
// tree's events (a script selecting an item runs the selection handling); the first expansion of
// an item whose expanded-once flag is clear raises item-populate.
class TreeView : public Control {
 public:
  explicit TreeView(std::string name);

  // parent 0 inserts at the top level. Returns the new handle (> 0).
  long insert_item_last(long parent, const TreeItem& item);
  bool exists(long handle) const { return nodes_.count(handle) != 0; }
  const TreeItem& item(long handle) const;
  // Writes back label, data, pictures and the flags; never raises events.
  void set_item(long handle, const TreeItem& item);
  long find_item(TreeRelation relation, long handle) const;
  std::vector<long> children(long parent) const;
  // The item whose data equals data, searched among the loaded items in tree order; 0 when none.
  long find_by_data(const std::string& data) const;
  void delete_item(long handle);
  void clear();

  long selected() const { return selected_; }
  void select_item(long handle);
  void expand_item(long handle);
  void collapse_item(long handle);
  // Taking the focus without a selected item selects the first item, raising the selection
  // event, as the native control does.
  void set_focus();

  bool lines_at_root() const { return lines_at_root_; }
  void set_lines_at_root(bool value) { lines_at_root_ = value; }
  bool show_selection_always() const { return show_selection_always_; }
  void set_show_selection_always(bool value) { show_selection_always_ = value; }
  bool full_row_select() const { return full_row_select_; }
  void set_full_row_select(bool value) { full_row_select_ = value; }
  // One branch open at a time: expanding an item collapses every item that is not on its path.
  bool single_expand() const { return single_expand_; }
  void set_single_expand(bool value) { single_expand_ = value; }
  bool disable_drag_drop() const { return true; }
  const std::vector<std::string>& pictures() const { return pictures_; }
  void add_picture(std::string name) { pictures_.push_back(std::move(name)); }

  // What a user does: double-clicks an item, which selects it and opens or closes it, then raises
  // doubleclicked.
  void double_click_by_user(long handle);

  // Tree order walk for printing: (handle, depth).
  void walk(const std::function<void(long handle, int depth)>& visit) const;

  std::function<void(long old_handle, long new_handle)> on_selection_changed;
  std::function<void(long handle)> on_item_populate;
  std::function<void(long handle)> on_item_expanded;
  std::function<void(long handle)> on_double_clicked;

 private:
  struct Node {
    TreeItem item;
    long parent = 0;
    std::vector<long> children;
  };
  std::vector<long>& siblings(long parent);
  const std::vector<long>& siblings(long parent) const;
  Node& node(long handle);
  const Node& node(long handle) const;
  void erase(long handle);

  std::map<long, Node> nodes_;
  std::vector<long> roots_;
  long next_handle_ = 1;
  long selected_ = 0;
  bool lines_at_root_ = false, show_selection_always_ = false, full_row_select_ = false,
       single_expand_ = false;
  std::vector<std::string> pictures_;
};

}  // namespace ui
