#include "host_functions.h"

#include "pb/runtime.h"
#include "script.h"

namespace fundhost {

void register_host_functions(std::ostream& out) {
  pb::Runtime::instance().register_function("w_key", [&out](const std::vector<std::string>& args) {
    out << "call w_key";
    for (const auto& a : args) out << " " << quote(a);
    out << "\n";
    return 0L;
  });
}

}  // namespace fundhost
