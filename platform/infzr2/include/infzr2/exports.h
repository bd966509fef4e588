#pragma once
// The library's entries that modules bind late, by these names, and their types.
#include <cstdint>

#include "infzr2/base.h"
#include "infzr2/properties.h"

namespace infzr2::exports {

// Called once when a module starts running.
using InfraInitialize = void (*)();
inline constexpr const char* kInfraInitialize = "InfraInitialize_2_zr2";

// Object::SystemMain: state 1 with null at start answers a handle; state 2 with it at unload.
using SystemMain = void* (*)(int state, void* handle);
inline constexpr const char* kSystemMain = "Object_SystemMain_2_zr2";

// Nls::InfraGetLangId: language id of the suite's UI in the low 16 bits.
using InfraGetLangId = unsigned (*)();
inline constexpr const char* kInfraGetLangId = "Nls_InfraGetLangId_2_zr2";

using GetSimpleStringHash = std::uint32_t (*)(const wchar_t* text);
inline constexpr const char* kGetSimpleStringHash = "GetSimpleStringHash_2_zr2";

// Object::CreateObject: a counted reference to `interfaceId` of a new `classId` object; raises
// an Error, never answers null.
using CreateObject = BaseFace* (*)(const wchar_t* classId, const wchar_t* interfaceId);
inline constexpr const char* kCreateObject = "Object_CreateObject_2_zr2";

// PersistentProperties::Open: "SOFTWARE\" path of the per-user (true) or machine store; counted.
using OpenProperties = PersistentProperties* (*)(const wchar_t* path, bool perUser);
inline constexpr const char* kOpenProperties = "PersistentProperties_Open_2_zr2";

// WcsTraits::SystemError: above 0 the text was written, 0 the buffer is too small, below 0 there
// is no text for the code.
using SystemError = int (*)(wchar_t* buffer, std::uint32_t bytes, std::uint32_t code);
inline constexpr const char* kSystemError = "WcsTraits_SystemError_2_zr2";

}  // namespace infzr2::exports
