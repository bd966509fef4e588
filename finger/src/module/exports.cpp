// The three entries the framework finds by name, and the version strings it checks.
#include "module/module_lock.h"
#include "module/module_state.h"
#include "win32/version.h"

#define FINGER_EXPORT extern "C" __attribute__((visibility("default")))

// Index 0 gives the head of the factory list, 1 the head of the initializer list, and any other
// index gives nullptr.
FINGER_EXPORT void* Module_GetStaticList_2_zr2(int index) {
  switch (index) {
    case 0:
      return finger::TheModule().factories;
    case 1:
      return finger::TheModule().initializers;
    default:
      return nullptr;
  }
}

FINGER_EXPORT void* Module_GetStaticList2_2_zr2(int index)
    __attribute__((alias("Module_GetStaticList_2_zr2")));

// The result is 1 only when no counted object is alive and the last release or load stamp is at
// least idleMilliseconds old; a release 300 ms ago with 500 asked gives 0.
FINGER_EXPORT int Module_IsUnlocked_2_zr2(unsigned idleMilliseconds) {
  const finger::ModuleLock& lock = finger::TheModuleLock();
  return lock.IsFree() && lock.Elapsed() >= idleMilliseconds ? 1 : 0;
}

FINGER_EXPORT const win32::VersionStringEntry VS_VERSION_INFO[] = {
    {"FileDescription", "System settings module"},
    {"InternalName", "optdesk"},
    {"InfraClassFactory", "1"},
    {nullptr, nullptr},
};
