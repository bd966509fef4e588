#pragma once
// The module's own activation context, so that its windows, pages, sheets and library loads get
// the visual style its manifest asks for whatever the host's own manifest says.
#include "win32/actctx.h"

namespace finger {

class ActivationScope {
 public:
  ActivationScope();
  ~ActivationScope();
  ActivationScope(const ActivationScope&) = delete;
  ActivationScope& operator=(const ActivationScope&) = delete;

 private:
  win32::ULONG_PTR cookie_ = 0;
  bool active_ = false;
};

}  // namespace finger
