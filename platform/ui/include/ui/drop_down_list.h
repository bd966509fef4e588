#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

// A drop-down list without an edit part; its text is the selected item (empty when none).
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

  void choose_by_user(int index);

  std::function<void(int index)> on_selection_changed;

 private:
  std::vector<std::string> items_;
  int selected_ = 0;
};

}  // namespace ui
