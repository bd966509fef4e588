#pragma once
// Each window unit registers its class here by name (FUND_WINDOW_CLASS in its .cpp); the runtime
// reads the table through the exported pb_class_table when it loads the library.
#include "pb/runtime.h"

namespace fund {

struct ClassRegistrar {
  ClassRegistrar(const char* name, pb::WindowFactory create);
};

}  // namespace fund

#define FUND_WINDOW_CLASS(cls)                                               \
  namespace {                                                                \
  const ::fund::ClassRegistrar cls##_registrar(#cls, []() -> ::pb::Window* { \
    return new ::fund::cls();                                                \
  });                                                                        \
  }
