#include "module/module_state.h"

#include <dlfcn.h>

#include "module/app_module.h"
#include "module/module_lock.h"

namespace finger {
namespace {

// Zero at load, so static registration in any order finds empty lists.
constinit ModuleState moduleState;
AppModule appModule;

// What the platform does when the process attaches the library: keep its instance handle and
// stamp the module lock with the load time.
void* OwnInstance() {
  Dl_info info{};
  return ::dladdr(reinterpret_cast<const void*>(&OwnInstance), &info) != 0 ? info.dli_fbase
                                                                           : nullptr;
}
[[maybe_unused]] const bool attached = [] {
  moduleState.instance = OwnInstance();
  TheModuleLock().Stamp();
  return true;
}();

}  // namespace

ModuleState& TheModule() { return moduleState; }
AppModule& TheAppModule() { return appModule; }

}  // namespace finger
