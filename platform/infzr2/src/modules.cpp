/*
 * Keeps the table of loaded class-factory modules and searches their factories. LoadModule checks
 * a module's version string and two entry points, appends it under modulesMutex, then starts its
 * initializers. Factories copies each module's list entry under the lock and walks the factory
 * chains outside it; CreateFromModules and FindImplementers search those factories in load order.
 * UnloadIdleModules asks each module whether it is idle, removes the idle ones from the table,
 * then frees them.
 */
#include "modules.h"

#include <algorithm>

#include "annotated_mutex.h"
#include "face_impl.h"
#include "infzr2/framework.h"
#include "win32/module.h"
#include "win32/version.h"

namespace infzr2::detail {
namespace {

using GetStaticList = void* (*)(int index);
using IsUnlocked = int (*)(unsigned idleMilliseconds);

struct LoadedModule {
  std::string path;
  win32::HMODULE handle = nullptr;
  GetStaticList getStaticList = nullptr;
  IsUnlocked isUnlocked = nullptr;
};

// Guards the table only: a module's own entries (its static lists, its unload query) run without
// it, so a module that loads or asks about modules from them cannot deadlock.
optdesk::Mutex modulesMutex;
std::vector<LoadedModule> modules GUARDED_BY(modulesMutex);

std::vector<GetStaticList> ListEntries() {
  optdesk::Lock lock(modulesMutex);
  std::vector<GetStaticList> entries;
  for (const LoadedModule& module : modules) entries.push_back(module.getStaticList);
  return entries;
}

std::vector<FacePtr<Object::Factory>> Factories() {
  std::vector<FacePtr<Object::Factory>> factories;
  for (GetStaticList entry : ListEntries()) {
    // List 0 is the chain of factory items; an item without a factory is skipped.
    for (auto* item = static_cast<Module::ListItemType*>(entry(0)); item != nullptr;
         item = item->next) {
      if (item->factory) factories.push_back(item->factory);
    }
  }
  return factories;
}

class Manager final : public Implementation<Object::Manager> {
 public:
  void FindImplementers(std::vector<BaseString>* out, const BaseString& /*category*/,
                        const BaseString& interfaceId) override {
    // The category is ignored: every class whose record names the interface is returned.
    if (out != nullptr) *out = detail::FindImplementers(interfaceId);
  }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_Object::Manager"; }
};

}  // namespace

FacePtr<BaseFace> CreateFromModules(const wchar_t* classId, const wchar_t* interfaceId) {
  for (FacePtr<Object::Factory>& factory : Factories()) {
    FacePtr<BaseFace> object;
    // The first factory that produces an object wins, so an earlier-loaded module shadows a later
    // one that offers the same class.
    factory->CreateWithInterface(classId, interfaceId, &object);
    if (object) return object;
  }
  return {};
}

std::vector<BaseString> FindImplementers(const BaseString& interfaceId) {
  std::vector<BaseString> classIds;
  for (FacePtr<Object::Factory>& factory : Factories()) {
    std::vector<Object::ClassRecord> records;
    factory->EnumClasses(&records);
    for (const Object::ClassRecord& record : records) {
      const auto& ids = record.interfaceIds;
      // A class is pushed once per record that names the interface, so a class offered by two
      // factories appears twice.
      if (std::find(ids.begin(), ids.end(), interfaceId) != ids.end()) {
        classIds.push_back(record.classId);
      }
    }
  }
  return classIds;
}

FacePtr<BaseFace> CreateManager() { return Make<Manager>(); }

}  // namespace infzr2::detail

namespace infzr2 {

bool LoadModule(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
  };
  win32::HMODULE handle = win32::LoadLibraryEx(path, 0);
  if (handle == nullptr) return fail("cannot load " + path);
  // Only the version string "1" under InfraClassFactory is accepted; every failure after loading
  // frees the library before returning.
  if (win32::GetVersionString(handle, "InfraClassFactory") != "1") {
    win32::FreeLibrary(handle);
    return fail("not a class-factory module: " + path);
  }
  detail::LoadedModule module{path, handle,
                              reinterpret_cast<detail::GetStaticList>(
                                  win32::GetProcAddress(handle, "Module_GetStaticList_2_zr2")),
                              reinterpret_cast<detail::IsUnlocked>(
                                  win32::GetProcAddress(handle, "Module_IsUnlocked_2_zr2"))};
  if (module.getStaticList == nullptr || module.isUnlocked == nullptr) {
    win32::FreeLibrary(handle);
    return fail("module without static lists: " + path);
  }
  {
    optdesk::Lock lock(detail::modulesMutex);
    detail::modules.push_back(module);
  }
  // List 1 chains the module's initializers. They start after the module is in the table and
  // outside the lock, so an initializer can itself load modules or create through them.
  for (auto* initializer = static_cast<Object::ModuleInitializer*>(module.getStaticList(1));
       initializer != nullptr; initializer = initializer->next) {
    initializer->Start();
  }
  return true;
}

int UnloadIdleModules(std::uint32_t idleMilliseconds) {
  std::vector<detail::LoadedModule> loaded;
  {
    optdesk::Lock lock(detail::modulesMutex);
    loaded = detail::modules;
  }
  std::vector<detail::LoadedModule> idle;
  // The unlock queries run on a copy, outside the lock; a module loaded meanwhile is not asked
  // this round.
  for (const detail::LoadedModule& module : loaded)
    if (module.isUnlocked(idleMilliseconds) != 0) idle.push_back(module);
  {
    optdesk::Lock lock(detail::modulesMutex);
    // Entries are matched by handle. FreeLibrary below then runs once per idle entry, one for each
    // load that added an entry.
    std::erase_if(detail::modules, [&](const detail::LoadedModule& m) {
      return std::any_of(idle.begin(), idle.end(),
                         [&](const detail::LoadedModule& i) { return i.handle == m.handle; });
    });
  }
  for (const detail::LoadedModule& module : idle) win32::FreeLibrary(module.handle);
  return static_cast<int>(idle.size());
}

std::size_t LoadedModuleCount() {
  optdesk::Lock lock(detail::modulesMutex);
  return detail::modules.size();
}

}  // namespace infzr2
