/*
 * A tree view whose nodes live in one flat vector in insertion order, each naming its parent by
 * key; an empty parent means a root. Add requires a new key and an existing parent, so a parent
 * sits before its children. Image arguments are resolved through the attached image list when the
 * node is added. Walk rebuilds the depth-first order from that vector, pairing each node with its
 * depth. The selection holds a node key, and Clear drops both the nodes and the selection.
 */
#include "com/forms/tree_view.h"

#include "com/error.h"
#include "com/forms/image_list.h"

namespace com {
namespace {

[[noreturn]] void NoSuchNode(const std::string& key) {
  throw ComError(35601, "Element not found: " + key);
}

}  // namespace

TreeView::TreeView(std::string name) : Control(std::move(name), "treeview") {
  register_property(
      "selected", [this] { return selected_; }, nullptr);
  register_property(
      "indentation", [this] { return std::to_string(indentation_); }, nullptr, false);
}

void TreeView::set_image_list(const ImageList* list) {
  if (list == images_) return;
  images_ = list;
  changed("imagelist");
}

void TreeView::set_indentation(int twips) {
  // Negative indentation raises 380; zero is accepted.
  if (twips < 0) throw ComError(380, "Invalid property value");
  if (twips == indentation_) return;
  indentation_ = twips;
  changed("indentation");
}

std::string TreeView::Picture(const std::string& index_or_key) const {
  // An empty image argument means no picture and needs no image list. Otherwise a key or 1-based
  // index is turned into the stored key, so a node keeps the key even if it was given by index.
  if (index_or_key.empty()) return "";
  if (!images_) throw ComError(35613, "ImageList must be initialized before it can be used");
  return images_->Key(index_or_key);
}

const TreeView::Node* TreeView::Find(const std::string& key) const {
  for (const Node& n : nodes_)
    if (n.key == key) return &n;
  return nullptr;
}

void TreeView::Add(const std::string& parent, const std::string& key, const std::string& text,
                   const std::string& image, const std::string& selected_image) {
  if (Find(key)) throw ComError(35602, "Key is not unique in collection: " + key);
  if (!parent.empty() && !Find(parent)) NoSuchNode(parent);
  // Both pictures are resolved before the push, so a bad image raises and leaves nodes_ unchanged.
  nodes_.push_back({key, text, parent, false, Picture(image), Picture(selected_image)});
  changed("nodes");
}

void TreeView::Clear() {
  nodes_.clear();
  // The selection is cleared as well, since it would name a node that no longer exists.
  selected_.clear();
  changed("nodes");
}

void TreeView::Select(const std::string& key) {
  if (!Find(key)) NoSuchNode(key);
  if (key == selected_) return;
  selected_ = key;
  changed("selected");
}

bool TreeView::HasChildren(const std::string& key) const {
  for (const Node& n : nodes_)
    if (n.parent == key) return true;
  return false;
}

// Every call scans the whole vector and recurses at each match. The output is depth-first with
// siblings in insertion order: adding A, then B under A, then C gives (A,0), (B,1), (C,0). Each of
// the n+1 calls scans all n nodes.
void TreeView::WalkFrom(const std::string& parent, int depth,
                        std::vector<std::pair<const Node*, int>>& out) const {
  for (const Node& n : nodes_) {
    if (n.parent != parent) continue;
    out.emplace_back(&n, depth);
    WalkFrom(n.key, depth + 1, out);
  }
}

std::vector<std::pair<const TreeView::Node*, int>> TreeView::Walk() const {
  std::vector<std::pair<const Node*, int>> out;
  WalkFrom("", 0, out);
  return out;
}

void TreeView::SelectByUser(const std::string& key) {
  // An unknown key raises before focus is taken. If focus cannot be taken, nothing is selected and
  // no click fires.
  if (!Find(key)) NoSuchNode(key);
  if (!TakeFocusByUser()) return;
  Select(key);
  if (on_node_click) on_node_click(key);
}

}  // namespace com
