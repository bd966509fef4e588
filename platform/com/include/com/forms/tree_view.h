#pragma once
#include <functional>
#include <string>
#include <vector>

#include "com/forms/control.h"

namespace com {

// The tree view of the common controls: nodes with unique keys, each under a parent node or at
// the top; NodeClick follows a user's selection.
class TreeView : public Control {
 public:
  struct Node {
    std::string key;
    std::string text;
    std::string parent;  // "" at the top
    bool expanded = false;
  };

  explicit TreeView(std::string name);
  // Raises 35602 for a key already used and 35601 for a parent that does not exist.
  void Add(const std::string& parent, const std::string& key, const std::string& text);
  void Clear();
  const Node* Find(const std::string& key) const;
  const std::string& selected() const { return selected_; }
  // Silent; raises 35601 for an unknown key.
  void Select(const std::string& key);
  // Nodes in display order (parents before their children) with their depth.
  std::vector<std::pair<const Node*, int>> Walk() const;
  bool HasChildren(const std::string& key) const;

  void SelectByUser(const std::string& key);
  std::function<void(const std::string& key)> on_node_click;

 private:
  void WalkFrom(const std::string& parent, int depth,
                std::vector<std::pair<const Node*, int>>& out) const;
  std::vector<Node> nodes_;
  std::string selected_;
};

}  // namespace com
