#pragma once
// Module-wide state: the two static lists, the run state and the framework's handle.
#include <atomic>

#include "infzr2/object.h"

namespace finger {

enum RunState : int { kNotStarted = 0, kRunning = 1, kStopping = 2 };

struct ModuleState {
  Module::ListItemType* factories = nullptr;          // static list 0
  Object::ModuleInitializer* initializers = nullptr;  // static list 1
  std::atomic<int> runState{kNotStarted};
  void* frameworkHandle = nullptr;
  void* instance = nullptr;  // base address of this library, as the platform's module handle
};

ModuleState& TheModule();

}  // namespace finger
