#include "module/activation.h"

#include <string>

#include "win32/module.h"

namespace finger {
namespace {

// Made from the manifest embedded in this library, once.
win32::HANDLE ModuleContext() {
  static const win32::HANDLE context = [] {
    static const std::string self =
        win32::GetModuleFileNameOf(reinterpret_cast<const void*>(&ModuleContext));
    win32::ACTCTX description;
    description.lpSource = self.c_str();
    description.lpResourceName = "2";  // the manifest of a library
    return win32::CreateActCtx(description);
  }();
  return context;
}

}  // namespace

ActivationScope::ActivationScope() {
  win32::HANDLE context = ModuleContext();
  active_ = context != win32::INVALID_HANDLE_VALUE && win32::ActivateActCtx(context, &cookie_);
}

ActivationScope::~ActivationScope() {
  if (active_) win32::DeactivateActCtx(0, cookie_);
}

}  // namespace finger
