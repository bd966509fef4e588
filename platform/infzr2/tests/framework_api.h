#pragma once
// The late-bound entries, called directly as a host that links the framework may.
#include "infzr2/base.h"
#include "infzr2/properties.h"

extern "C" {
void* Object_SystemMain_2_zr2(int state, void* handle);
std::uint32_t GetSimpleStringHash_2_zr2(const wchar_t* text);
BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);
PersistentProperties* PersistentProperties_Open_2_zr2(const wchar_t* path, bool perUser);
int WcsTraits_SystemError_2_zr2(wchar_t* buffer, std::uint32_t bytes, std::uint32_t code);
}

template <class T>
FacePtr<T> Create(const wchar_t* classId, const wchar_t* interfaceId) {
  return FacePtr<T>(static_cast<T*>(Object_CreateObject_2_zr2(classId, interfaceId)));
}
