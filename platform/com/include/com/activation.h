#pragma once
// Object creation: ProgID to CLSID through the registry, class objects registered by the
// process itself, and in-process servers loaded from the path their InprocServer32 key names.
#include <filesystem>
#include <string>

#include "com/dispatch.h"
#include "com/unknown.h"

namespace com {

class ClassFactory : public Unknown {
 public:
  HRESULT QueryInterface(const Guid& iid, void** out) override;
  virtual HRESULT CreateInstance(const Guid& iid, void** out) = 0;
};

// Factory of a class whose objects are made with new T().
template <class T>
class SimpleFactory final : public ClassFactory {
 public:
  HRESULT CreateInstance(const Guid& iid, void** out) override {
    Ptr<T> obj = MakePtr<T>();
    return obj->QueryInterface(iid, out);
  }
};

// The exports an in-process server offers, found with dlsym under these names.
using DllGetClassObjectFn = HRESULT (*)(const Guid* clsid, const Guid* iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();

HRESULT CLSIDFromProgID(const std::string& progid, Guid* clsid);
HRESULT CoGetClassObject(const Guid& clsid, Ptr<ClassFactory>* out);
HRESULT CoCreateInstance(const Guid& clsid, const Guid& iid, void** out);

// Creates by ProgID and answers the object's dispatch interface; raises 429 when the class is
// not registered, its server does not load or it refuses to create.
Variant CreateObject(const std::string& progid);

// Class objects the process serves itself; they take precedence over the registry's servers.
HRESULT CoRegisterClassObject(const Guid& clsid, Ptr<ClassFactory> factory);
HRESULT CoRevokeClassObject(const Guid& clsid);

// Unloads every loaded server whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Loads a server and runs its DllRegisterServer or DllUnregisterServer, as a setup tool does.
HRESULT RegisterServer(const std::filesystem::path& library);
HRESULT UnregisterServer(const std::filesystem::path& library);

// The file of the loaded module that holds address; a server uses it to register itself.
std::filesystem::path ModulePath(const void* address);

}  // namespace com
