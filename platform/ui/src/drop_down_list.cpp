/*
 * A drop-down list whose items are addressed 1-based: index 0 means no selection and empty text,
 * and index n shows items_[n-1]. Picking and typing both update selected_ and the text, then
 * report "selected". Only the user-facing calls invoke the attached callbacks.
 */
#include "ui/drop_down_list.h"

#include <stdexcept>

namespace ui {

DropDownList::DropDownList(std::string name) : Control(std::move(name), "dropdownlistbox") {
  register_property(
      "items", [this] { return std::to_string(items_.size()); }, nullptr);
  register_property(
      "allowedit", [this] { return bool_text(allow_edit_); },
      [this](const std::string& v) { set_allow_edit(parse_bool(v)); }, false);
}

int DropDownList::add_item(const std::string& item) {
  items_.push_back(item);
  changed("items");
  // Returns the new item's 1-based index, which is the value select takes.
  return static_cast<int>(items_.size());
}

void DropDownList::reset() {
  items_.clear();
  // Selecting 0 after clearing empties the text, so no stale item text survives.
  select(0);
  changed("items");
}

void DropDownList::select(int index) {
  // The valid range is 0 to size inclusive. With 3 items, select(3) shows items_[2], and select(4)
  // throws.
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

void DropDownList::set_allow_edit(bool value) {
  if (allow_edit_ == value) return;
  allow_edit_ = value;
  changed("allowedit");
}

void DropDownList::choose_by_user(int index) {
  select(index);
  if (on_selection_changed) on_selection_changed(index);
}

void DropDownList::type_by_user(const std::string& text) {
  if (!allow_edit_) throw std::invalid_argument(name() + ": the list does not allow typing");
  if (text == this->text()) return;
  // Becomes the 1-based position of the first equal item, or 0 when the typed text matches none.
  selected_ = find(text);
  set_text(text);
  changed("selected");
  if (on_modified) on_modified();
}

}  // namespace ui
