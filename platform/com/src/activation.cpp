#include "com/activation.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "com/error.h"
#include "win32/registry.h"

namespace com {
namespace {

struct State {
  std::mutex mutex;
  std::map<Guid, Ptr<ClassFactory>> class_objects;
  std::map<std::string, void*> libraries;  // path -> dlopen handle
};

State& state() {
  static State* s = new State();
  return *s;
}

void* LoadLibrary(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.libraries.find(path);
  if (it != s.libraries.end()) return it->second;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle) s.libraries[path] = handle;
  return handle;
}

HRESULT RunExport(const std::filesystem::path& library, const char* name) {
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return REGDB_E_CLASSNOTREG;
  auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, name));
  HRESULT hr = fn ? fn() : E_FAIL;
  dlclose(handle);
  return hr;
}

}  // namespace

HRESULT ClassFactory::QueryInterface(const Guid& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IClassFactory || iid == IID_IUnknown) {
    AddRef();
    *out = this;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

HRESULT CLSIDFromProgID(const std::string& progid, Guid* clsid) {
  std::string text;
  if (progid.empty() || win32::RegGetString(win32::HKEY_CLASSES_ROOT, progid + "\\CLSID", "",
                                            &text) != win32::ERROR_SUCCESS)
    return REGDB_E_CLASSNOTREG;
  auto parsed = Guid::Parse(text);
  if (!parsed) return REGDB_E_CLASSNOTREG;
  *clsid = *parsed;
  return S_OK;
}

HRESULT CoGetClassObject(const Guid& clsid, Ptr<ClassFactory>* out) {
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.class_objects.find(clsid);
    if (it != s.class_objects.end()) {
      *out = it->second;
      return S_OK;
    }
  }
  std::string path;
  if (win32::RegGetString(win32::HKEY_CLASSES_ROOT,
                          "CLSID\\" + clsid.ToString() + "\\InprocServer32", "",
                          &path) != win32::ERROR_SUCCESS)
    return REGDB_E_CLASSNOTREG;
  void* handle = LoadLibrary(path);
  if (!handle) return REGDB_E_CLASSNOTREG;
  auto get = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  if (!get) return CLASS_E_CLASSNOTAVAILABLE;
  void* factory = nullptr;
  HRESULT hr = get(&clsid, &IID_IClassFactory, &factory);
  if (hr != S_OK) return hr;
  *out = Ptr<ClassFactory>::Adopt(static_cast<ClassFactory*>(factory));
  return S_OK;
}

HRESULT CoCreateInstance(const Guid& clsid, const Guid& iid, void** out) {
  Ptr<ClassFactory> factory;
  HRESULT hr = CoGetClassObject(clsid, &factory);
  if (hr != S_OK) return hr;
  return factory->CreateInstance(iid, out);
}

Variant CreateObject(const std::string& progid) {
  Guid clsid;
  void* obj = nullptr;
  if (CLSIDFromProgID(progid, &clsid) != S_OK ||
      CoCreateInstance(clsid, IID_IDispatch, &obj) != S_OK || !obj)
    throw ComError(429, StandardErrorText(429));
  return Variant(Ptr<Dispatch>::Adopt(static_cast<Dispatch*>(obj)));
}

HRESULT CoRegisterClassObject(const Guid& clsid, Ptr<ClassFactory> factory) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.class_objects[clsid] = std::move(factory);
  return S_OK;
}

HRESULT CoRevokeClassObject(const Guid& clsid) {
  Ptr<ClassFactory> dropped;  // released outside the lock
  State& s = state();
  std::lock_guard lock(s.mutex);
  auto it = s.class_objects.find(clsid);
  if (it == s.class_objects.end()) return E_FAIL;
  dropped = std::move(it->second);
  s.class_objects.erase(it);
  return S_OK;
}

void CoFreeUnusedLibraries() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (auto it = s.libraries.begin(); it != s.libraries.end();) {
    auto can = reinterpret_cast<DllCanUnloadNowFn>(dlsym(it->second, "DllCanUnloadNow"));
    if (can && can() == S_OK) {
      dlclose(it->second);
      it = s.libraries.erase(it);
    } else {
      ++it;
    }
  }
}

HRESULT RegisterServer(const std::filesystem::path& library) {
  return RunExport(library, "DllRegisterServer");
}

HRESULT UnregisterServer(const std::filesystem::path& library) {
  return RunExport(library, "DllUnregisterServer");
}

std::filesystem::path ModulePath(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  return std::filesystem::absolute(info.dli_fname);
}

}  // namespace com
