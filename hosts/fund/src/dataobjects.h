#pragma once

namespace fundhost {
// Registers the host's data-window objects d_nhtype and d_first_month.
void register_dataobjects();
}  // namespace fundhost
