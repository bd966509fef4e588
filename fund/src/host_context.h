#pragma once
// What every fund window shares: the host's globals, the rights and region-level checks, and the
// message boxes in the house style.
#include <string>

#include "pb/runtime.h"
#include "pb/transaction.h"
#include "ui/message_box.h"

namespace fund {

// Rights positions in gs_usergrant, counted from 1.
enum class Right {
  Regions = 3,
  Categories = 4,
  Accounts = 5,
  Products = 7,
  SystemParameters = 8,
  FirstMonth = 9
};

inline pb::Transaction& sqlca() { return pb::sqlca(); }
inline std::string& global(const char* name) { return pb::global(name); }

// False when character `right` of gs_usergrant is "0"; a shorter string grants the right.
bool has_right(Right right);
// The rights check of a window's open event: refuses with the house message and closes the
// window. Returns false when the window must stop.
bool check_right(pb::Window& window, Right right);

// A region code of exactly 12 characters is a village-level society, the only level with books.
bool is_society(const std::string& region_code);

void stop_box(const std::string& title, const std::string& text);
void note_box(const std::string& title, const std::string& text);
// Yes/No with the question icon; true for Yes.
bool ask_box(const std::string& title, const std::string& text);

}  // namespace fund
