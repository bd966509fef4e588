// The window classes this library offers to the runtime, by name.
#include "pb/runtime.h"
#include "w_syspro.h"

namespace {
template <class T>
pb::Window* make() {
  return new T();
}

const pb::ClassEntry kClasses[] = {
    {"w_syspro", make<fund::w_syspro>},
    {nullptr, nullptr},
};
}  // namespace

extern "C" __attribute__((visibility("default"))) const pb::ClassEntry* pb_class_table() { return kClasses; }
