#include "ui/edit.h"

namespace ui {

Edit::Edit(std::string name, std::string kind) : Control(std::move(name), std::move(kind)) {
  register_property(
      "readonly", [this] { return bool_text(read_only_); },
      [this](const std::string& v) { set_read_only(parse_bool(v)); }, false);
}

void Edit::set_read_only(bool value) {
  if (read_only_ == value) return;
  read_only_ = value;
  changed("readonly");
}

void Edit::type_by_user(const std::string& text) {
  std::string typed = text;
  if (limit_ > 0 && static_cast<int>(typed.size()) > limit_) typed.resize(limit_);
  if (typed == this->text()) return;
  set_text(typed);
  if (on_modified) on_modified();
}

MaskedEdit::MaskedEdit(std::string name) : Edit(std::move(name), "editmask") {
  register_property("mask", [this] { return mask_; }, nullptr);
}

}  // namespace ui
