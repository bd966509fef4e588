#pragma once
// The days of the overdue-interest box, as its check and the save read them.
#include <optional>
#include <string>

namespace ledger {

// A days text: a whole number, with an optional sign and blanks around it; nullopt for anything
// else. Too many digits give the largest (or, signed '-', the smallest) int, so that the range
// check still refuses them.
std::optional<int> WholeDays(const std::string& text);

}  // namespace ledger
