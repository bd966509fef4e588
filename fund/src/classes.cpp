#include "classes.h"

#include <vector>

namespace fund {
namespace {
// Ends with a null entry, as the runtime expects.
std::vector<pb::ClassEntry>& table() {
  static std::vector<pb::ClassEntry> entries{{nullptr, nullptr}};
  return entries;
}
}  // namespace

ClassRegistrar::ClassRegistrar(const char* name, pb::WindowFactory create) {
  table().insert(table().end() - 1, pb::ClassEntry{name, create});
}

}  // namespace fund

extern "C" __attribute__((visibility("default"))) const pb::ClassEntry* pb_class_table() {
  return fund::table().data();
}
