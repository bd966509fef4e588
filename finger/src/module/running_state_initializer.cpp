// Start and stop of the module, reached by the framework through static list 1.
#include "module/app_module.h"
#include "module/infra_import.h"
#include "module/module_state.h"

namespace finger {
namespace {

void Stop() {
  ModuleState& module = TheModule();
  module.runState = kStopping;
  Infra().systemMain(2, module.frameworkHandle);
  TheAppModule().Term();
}

// Runs Stop when the library is unloaded.
struct StopAtUnload {
  ~StopAtUnload() { Stop(); }
};

class RunningStateInitializer final : public Object::ModuleInitializer {
 public:
  RunningStateInitializer() {
    next = TheModule().initializers;
    TheModule().initializers = this;
  }

  void Start() override {
    Infra().initialize();
    ModuleState& module = TheModule();
    int expected = kNotStarted;
    if (!module.runState.compare_exchange_strong(expected, kRunning)) return;
    static StopAtUnload stopAtUnload;
    TheAppModule().Init(module.instance);
    if (module.factories != nullptr) module.frameworkHandle = Infra().systemMain(1, nullptr);
  }
};

RunningStateInitializer initializer;

}  // namespace
}  // namespace finger
