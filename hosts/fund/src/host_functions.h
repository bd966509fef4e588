#pragma once
#include <ostream>

namespace fundhost {
// Registers the application functions the windows call (w_key, compfile, decompfile); each call
// prints a `call NAME ARGS...` line.
void register_host_functions(std::ostream& out);
}  // namespace fundhost
