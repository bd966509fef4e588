#pragma once
// What both factories share: the NoLockerFactory policy and CreateWithInterface on top of the
// class's own CreateInstance.
#include "infzr2/object.h"
#include "module/module_lock.h"
#include "object/face_impl.h"

namespace finger {

template <class Derived, class... Interfaces>
class FactoryImpl : public FaceImpl<Derived, NoLockerFactory, Interfaces...> {
 public:
  void CreateWithInterface(const wchar_t* classId, const wchar_t* interfaceId,
                           FacePtr<BaseFace>* out) final {
    FacePtr<BaseFace> instance;
    this->CreateInstance(classId, &instance);
    if (!instance) return;
    *out = FacePtr<BaseFace>(instance->QueryFace(interfaceId));
  }
};

}  // namespace finger
