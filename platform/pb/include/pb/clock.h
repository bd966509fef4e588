#pragma once
// The runtime's clock. Tests and scripts fix it; otherwise it is the local time.
#include <optional>

#include "pb/value.h"

namespace pb {

DateTime now();
void set_fixed_now(std::optional<DateTime> fixed);
// The fixed time, if any (a server's GETDATE() follows it).
std::optional<DateTime> fixed_now();

}  // namespace pb
