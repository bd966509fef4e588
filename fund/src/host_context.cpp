/*
 * Shared helpers for fund windows: rights read from the gs_usergrant global, a region-level test,
 * and three message boxes that differ only in icon and buttons.
 */
#include "host_context.h"

#include "pb/strings.h"

namespace fund {

bool has_right(Right right) {
  const std::string& grant = pb::global("gs_usergrant");
  // Right::Accounts is position 5, index 4. "11110" refuses it, while "111" is too short and
  // grants it.
  size_t pos = static_cast<size_t>(right) - 1;
  return pos >= grant.size() || grant[pos] != '0';
}

bool check_right(pb::Window& window, Right right) {
  if (has_right(right)) return true;
  stop_box("系统提示", "你无权限执行该操作,请询问系统管理员");
  window.close();
  return false;
}

bool is_society(const std::string& region_code) { return pb::len(region_code) == 12; }

void stop_box(const std::string& title, const std::string& text) {
  ui::message_box(title, text, ui::Icon::Stop, ui::Buttons::Ok);
}

void note_box(const std::string& title, const std::string& text) {
  ui::message_box(title, text, ui::Icon::None, ui::Buttons::Ok);
}

bool ask_box(const std::string& title, const std::string& text) {
  return ui::message_box(title, text, ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

}  // namespace fund
