#pragma once
// A static entry of list 0: made during static construction, it creates its factory, keeps the
// factory's "IID_Object::Factory" face and pushes itself on the front of the list.
#include "infzr2/error.h"
#include "module/infra_import.h"
#include "module/module_state.h"

namespace finger {

template <class Factory>
class FactoryRegistration {
 public:
  // `tag` names the component in the internal error raised when the cast fails.
  explicit FactoryRegistration(const wchar_t* tag) {
    Factory* factory = Factory::New();
    try {
      item_.factory = FacePtr<Object::Factory>(
          static_cast<Object::Factory*>(factory->QueryFace(L"IID_Object::Factory")));
    } catch (const DelayLoadFailure&) {
      // Without infzr2 the library must still load, or the host's loader would end the process;
      // the failure reaches the framework when it starts the module, and no factory is offered.
      factory->Release();
      return;
    }
    factory->Release();
    if (!item_.factory) throw InternalError(L"Cast<%s>", tag, {L"IID_Object::Factory"});
    item_.next = TheModule().factories;
    TheModule().factories = &item_;
  }
  FactoryRegistration(const FactoryRegistration&) = delete;
  FactoryRegistration& operator=(const FactoryRegistration&) = delete;

 private:
  Module::ListItemType item_;
};

}  // namespace finger
