#pragma once
#include <functional>
#include <string>
#include <vector>

#include "com/forms/control.h"

namespace com {

class ImageList;

// The tree view of the common controls: nodes with unique keys, each under a parent node or at
// the top, each with a picture of the tree's image list (another when selected); NodeClick
// follows a user's selection.
class TreeView : public Control {
 public:
  struct Node {
    std::string key;
    std::string text;
    std::string parent;  // "" at the top
    bool expanded = false;
    std::string image;           // key in the image list; "" none
    std::string selected_image;  // "" the same as image
  };

  explicit TreeView(std::string name);
  // Pictures are named by index or key of this list, which must outlive the tree.
  void set_image_list(const ImageList* list);
  const ImageList* image_list() const { return images_; }
  // Twips each level is indented by.
  int indentation() const { return indentation_; }
  void set_indentation(int twips);
  // Raises 35602 for a key already used, 35601 for a parent that does not exist and for a
  // picture the image list lacks (35613 without an image list).
  void Add(const std::string& parent, const std::string& key, const std::string& text,
           const std::string& image = "", const std::string& selected_image = "");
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
  std::string Picture(const std::string& index_or_key) const;
  std::vector<Node> nodes_;
  std::string selected_;
  const ImageList* images_ = nullptr;
  int indentation_ = 0;
};

}  // namespace com
