#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

// A drop-down list; its text is the selected item (empty when none). With allow-edit on, the user
// may also type a text of his own into its edit part.
class DropDownList : public Control {
 public:
  explicit DropDownList(std::string name);

  const std::vector<std::string>& items() const { return items_; }
  int add_item(const std::string& item);  // 1-based index of the new item
  void reset();
  // 1-based; 0 selects nothing. Silent: the user's choice raises the event.
  int selected() const { return selected_; }
  void select(int index);
  // 1-based index of the first item equal to text, 0 when none.
  int find(const std::string& text) const;

  bool allow_edit() const { return allow_edit_; }
  void set_allow_edit(bool value);

  void choose_by_user(int index);
  // What a user does in the edit part: types the whole text and leaves the list; modified follows
  // when the text changed. The typed text selects the item equal to it, or none. Throws
  // std::invalid_argument when the list has no edit part.
  void type_by_user(const std::string& text);

  std::function<void(int index)> on_selection_changed;
  std::function<void()> on_modified;

 private:
  std::vector<std::string> items_;
  int selected_ = 0;
  bool allow_edit_ = false;
};

}  // namespace ui
