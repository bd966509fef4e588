#pragma once
// The registry entries of a class and its type library, written by self-registration.
#include <filesystem>
#include <string>
#include <vector>

#include "com/guid.h"
#include "com/unknown.h"

namespace com {

struct ClassRegistration {
  Guid clsid;
  std::string progid;
  std::string description;
  std::filesystem::path server;  // empty: served by the process (CoRegisterClassObject)
  std::string threading_model = "Apartment";
  Guid typelib;
  std::string version;  // "1.1"
};

struct InterfaceRegistration {
  Guid iid;
  std::string name;
};

struct TypeLibRegistration {
  Guid libid;
  std::string name;
  std::string version;  // "1.1"
  unsigned lcid = 0;
  std::filesystem::path file;
  std::vector<InterfaceRegistration> interfaces;
};

// HKEY_CLASSES_ROOT\<ProgID>\CLSID and HKEY_CLASSES_ROOT\CLSID\{...} with InprocServer32,
// ProgID, TypeLib, VERSION and Programmable. Unregistering removes both trees, unless the class
// now names another server file.
HRESULT RegisterClass(const ClassRegistration& reg);
HRESULT UnregisterClass(const ClassRegistration& reg);
// HKEY_CLASSES_ROOT\TypeLib\{...}\<version> and one HKEY_CLASSES_ROOT\Interface\{...} per
// interface. Unregistering removes this version, the library key once no version is left, and the
// interfaces that still name this version.
HRESULT RegisterTypeLib(const TypeLibRegistration& reg);
HRESULT UnregisterTypeLib(const TypeLibRegistration& reg);

}  // namespace com
