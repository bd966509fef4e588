#pragma once
// The framework operations the module uses, called through the late-bound entries.
#include "infzr2/base.h"
#include "infzr2/properties.h"
#include "module/infra_import.h"

namespace finger::infra {

inline std::uint32_t GetSimpleStringHash(const wchar_t* text) { return Infra().hash(text); }

// Object::CreateObject; failures arrive as Error.
template <class T>
FacePtr<T> CreateObject(const wchar_t* classId, const wchar_t* interfaceId) {
  return FacePtr<T>(static_cast<T*>(Infra().createObject(classId, interfaceId)));
}

inline FacePtr<PersistentProperties> OpenProperties(const BaseString& path, bool perUser) {
  return FacePtr<PersistentProperties>(Infra().openProperties(path.c_str(), perUser));
}

}  // namespace finger::infra
