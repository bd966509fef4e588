#pragma once
// The days of the overdue-interest box, as its check and the save read them.
#include <optional>
#include <string>

namespace ledger {

// A days text: digits with blanks around them allowed; nullopt otherwise. Too many digits give
// the largest int.
std::optional<int> WholeDays(const std::string& text);

}  // namespace ledger
