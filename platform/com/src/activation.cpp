#include "com/activation.h"

#include <dlfcn.h>

#include <map>

#include "annotated_mutex.h"
#include "com/error.h"
#include "win32/registry.h"

namespace com {
namespace {

// The lock guards the tables only: no foreign code (a library's initialisers, DllGetClassObject,
// DllCanUnloadNow, its destructors at dlclose) runs under it, so an in-process server that
// activates another class while it loads or unloads cannot deadlock.
struct State {
  optdesk::Mutex mutex;
  std::map<Guid, Ptr<ClassFactory>> class_objects GUARDED_BY(mutex);
  std::map<std::string, void*> libraries GUARDED_BY(mutex);  // path -> the table's own reference
};

State& state() {
  static State* s = new State();
  return *s;
}

// Keeps one reference of a loaded library in the table: the caller's own, when the table has none
// yet; otherwise the caller's is given back.
void KeepLoaded(const std::string& path, void* handle) {
  State& s = state();
  {
    optdesk::Lock lock(s.mutex);
    if (s.libraries.emplace(path, handle).second) return;
  }
  dlclose(handle);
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
    optdesk::Lock lock(s.mutex);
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
  // A reference of this call's own keeps the library loaded while its code runs here, whatever
  // CoFreeUnusedLibraries does meanwhile.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return REGDB_E_CLASSNOTREG;
  auto get = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  void* factory = nullptr;
  HRESULT hr = get ? get(&clsid, &IID_IClassFactory, &factory) : CLASS_E_CLASSNOTAVAILABLE;
  KeepLoaded(path, handle);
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
  optdesk::Lock lock(s.mutex);
  s.class_objects[clsid] = std::move(factory);
  return S_OK;
}

HRESULT CoRevokeClassObject(const Guid& clsid) {
  Ptr<ClassFactory> dropped;  // released outside the lock
  State& s = state();
  optdesk::Lock lock(s.mutex);
  auto it = s.class_objects.find(clsid);
  if (it == s.class_objects.end()) return E_FAIL;
  dropped = std::move(it->second);
  s.class_objects.erase(it);
  return S_OK;
}

void CoFreeUnusedLibraries() {
  // The table's references are taken out before any library is asked; one that cannot unload
  // goes back (unless an activation meanwhile put its own there).
  std::map<std::string, void*> loaded;
  State& s = state();
  {
    optdesk::Lock lock(s.mutex);
    loaded.swap(s.libraries);
  }
  for (auto& [path, handle] : loaded) {
    auto can = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    if (can && can() == S_OK)
      dlclose(handle);
    else
      KeepLoaded(path, handle);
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
