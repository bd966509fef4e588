#include "ui/drop_down_list.h"

#include <stdexcept>

namespace ui {

DropDownList::DropDownList(std::string name) : Control(std::move(name), "dropdownlistbox") {
  register_property(
      "items", [this] { return std::to_string(items_.size()); }, nullptr);
}

int DropDownList::add_item(const std::string& item) {
  items_.push_back(item);
  changed("items");
  return static_cast<int>(items_.size());
}

void DropDownList::reset() {
  items_.clear();
  select(0);
  changed("items");
}

void DropDownList::select(int index) {
  if (index < 0 || index > static_cast<int>(items_.size()))
    throw std::out_of_range(name() + ": no item " + std::to_string(index));
  selected_ = index;
  set_text(index == 0 ? std::string() : items_[index - 1]);
  changed("selected");
}

int DropDownList::find(const std::string& text) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == text) return static_cast<int>(i) + 1;
  return 0;
}

void DropDownList::choose_by_user(int index) {
  select(index);
  if (on_selection_changed) on_selection_changed(index);
}

}  // namespace ui
