/*
 * A tree control whose nodes live in a handle-keyed map. Each node records its parent and ordered
 * child handles, roots_ holds the top level, and handle 0 means none. Handles come from an
 * increasing counter that clear does not reset. The selection is kept both in selected_ and in the
 * item's selected flag. Callbacks may delete items, so methods that call them check exists before
 * going on.
 */
#include "ui/tree_view.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

TreeView::TreeView(std::string name) : Control(std::move(name), "treeview") {
  register_property(
      "linesatroot", [this] { return bool_text(lines_at_root_); }, nullptr, false);
  register_property(
      "singleexpand", [this] { return bool_text(single_expand_); }, nullptr, false);
  register_property(
      "fullrowselect", [this] { return bool_text(full_row_select_); }, nullptr, false);
}

// Throws out_of_range for an unknown handle. The const overload and every lookup below share this
// check.
TreeView::Node& TreeView::node(long handle) {
  auto it = nodes_.find(handle);
  if (it == nodes_.end())
    throw std::out_of_range(name() + ": no tree item " + std::to_string(handle));
  return it->second;
}

const TreeView::Node& TreeView::node(long handle) const {
  return const_cast<TreeView*>(this)->node(handle);
}

std::vector<long>& TreeView::siblings(long parent) {
  // Parent 0 stands for the top level, so root items use roots_ as their sibling list.
  return parent == 0 ? roots_ : node(parent).children;
}

const std::vector<long>& TreeView::siblings(long parent) const {
  return parent == 0 ? roots_ : node(parent).children;
}

long TreeView::insert_item_last(long parent, const TreeItem& item) {
  // The parent is checked before a handle is taken, so a bad parent consumes no handle.
  if (parent != 0) node(parent);  // must exist
  long handle = next_handle_++;
  Node n;
  n.item = item;
  // New items never start selected. Selection changes only through select_item and delete_item,
  // which keep selected_ in step.
  n.item.selected = false;
  n.parent = parent;
  nodes_.emplace(handle, std::move(n));
  siblings(parent).push_back(handle);
  changed("items");
  return handle;
}

const TreeItem& TreeView::item(long handle) const { return node(handle).item; }

void TreeView::set_item(long handle, const TreeItem& item) {
  Node& n = node(handle);
  // The caller's item replaces everything except the selection flag, which stays as it was.
  bool selected = n.item.selected;
  n.item = item;
  n.item.selected = selected;
  changed("items");
}

long TreeView::find_item(TreeRelation relation, long handle) const {
  switch (relation) {
    case TreeRelation::Root:
      return roots_.empty() ? 0 : roots_.front();
    case TreeRelation::Current:
      return selected_;
    case TreeRelation::Parent:
      return exists(handle) ? node(handle).parent : 0;
    case TreeRelation::Child:
      return exists(handle) && !node(handle).children.empty() ? node(handle).children.front() : 0;
    case TreeRelation::Next:
    case TreeRelation::Previous: {
      if (!exists(handle)) return 0;
      const auto& sib = siblings(node(handle).parent);
      auto it = std::find(sib.begin(), sib.end(), handle);
      // Next and Previous follow sibling order and return 0 past either end. For siblings [4, 7,
      // 9], Next of 9 and Previous of 4 are both 0.
      if (relation == TreeRelation::Next) return (it + 1 == sib.end()) ? 0 : *(it + 1);
      return it == sib.begin() ? 0 : *(it - 1);
    }
  }
  return 0;
}

// Returns a copy, so callers may change the tree while iterating it.
std::vector<long> TreeView::children(long parent) const { return siblings(parent); }

// Depth-first pre-order with roots at depth 0. A root A with child B and a second root C visits
// (A,0), (B,1), (C,0).
void TreeView::walk(const std::function<void(long, int)>& visit) const {
  std::function<void(const std::vector<long>&, int)> rec = [&](const std::vector<long>& list,
                                                               int depth) {
    for (long h : list) {
      visit(h, depth);
      rec(node(h).children, depth + 1);
    }
  };
  rec(roots_, 0);
}

long TreeView::find_by_data(const std::string& data) const {
  long found = 0;
  walk([&](long h, int) {
    // Keeps the first match in pre-order. The walk still visits every node.
    if (found == 0 && node(h).item.data == data) found = h;
  });
  return found;
}

void TreeView::erase(long handle) {
  // Removes only map entries for the subtree. Unlinking from the sibling list is done by
  // delete_item before this call.
  for (long child : std::vector<long>(node(handle).children)) erase(child);
  nodes_.erase(handle);
}

void TreeView::delete_item(long handle) {
  Node& n = node(handle);
  long parent = n.parent;
  auto& sib = siblings(parent);
  sib.erase(std::find(sib.begin(), sib.end(), handle));
  bool held_selection = false;
  // Walks up from the selection to see whether the deleted item is it or one of its ancestors. A
  // selected grandchild of the deleted item sends the selection to the deleted item's parent.
  for (long h = selected_; h != 0; h = exists(h) ? node(h).parent : 0)
    if (h == handle) held_selection = true;
  erase(handle);
  // The selection falls back to the parent, silently, as when the control moves it itself.
  if (held_selection) {
    selected_ = parent;
    // No "selected" change or selection callback follows. With a root deleted, the selection
    // becomes 0.
    if (parent != 0) node(parent).item.selected = true;
  }
  changed("items");
}

void TreeView::clear() {
  nodes_.clear();
  roots_.clear();
  selected_ = 0;
  changed("items");
}

void TreeView::select_item(long handle) {
  node(handle);
  // Reselecting the current item reports nothing and calls no handler. The node call above still
  // throws for an unknown handle.
  if (handle == selected_) return;
  long old = selected_;
  if (old != 0 && exists(old)) node(old).item.selected = false;
  selected_ = handle;
  node(handle).item.selected = true;
  changed("selected");
  if (on_selection_changed) on_selection_changed(old, handle);
}

void TreeView::expand_item(long handle) {
  // The populate handler still sees the flag clear; the control sets it once populating is done.
  if (!node(handle).item.expanded_once) {
    if (on_item_populate) on_item_populate(handle);
    // The populate handler may have deleted the item, in which case expansion stops here.
    if (!exists(handle)) return;
    node(handle).item.expanded_once = true;
  }
  // Collapses every expanded node off the path from this item to its root, without reporting those
  // changes. Ancestors and the item itself are left open.
  if (single_expand_) {
    std::vector<long> path;
    for (long h = handle; h != 0; h = node(h).parent) path.push_back(h);
    for (auto& [h, other] : nodes_)
      if (other.item.expanded && std::find(path.begin(), path.end(), h) == path.end())
        other.item.expanded = false;
  }
  Node& n = node(handle);
  // Population and the single_expand collapse have already happened even when the item was already
  // open. Only the "expanded" report and callback are skipped.
  if (n.item.expanded) return;
  n.item.expanded = true;
  changed("expanded");
  if (on_item_expanded) on_item_expanded(handle);
}

void TreeView::set_focus() {
  // Focus selects the first root only when nothing is selected, which fires the usual selection
  // report and callback.
  if (selected_ == 0 && !roots_.empty()) select_item(roots_.front());
}

void TreeView::collapse_item(long handle) {
  Node& n = node(handle);
  if (!n.item.expanded) return;
  n.item.expanded = false;
  changed("expanded");
}

void TreeView::double_click_by_user(long handle) {
  select_item(handle);
  // The selection callback may have deleted the item, so the toggle and the double-click callback
  // are skipped in that case.
  if (!exists(handle)) return;
  if (node(handle).item.expanded) {
    collapse_item(handle);
  } else {
    expand_item(handle);
  }
  if (exists(handle) && on_double_clicked) on_double_clicked(handle);
}

}  // namespace ui
