/*
 * Keeps the process-wide table that maps handle values to shared kernel objects, guarded by one
 * mutex.
 */
#include "handles.h"

#include <map>
#include <mutex>

#include "win32/sync.h"

namespace win32 {
namespace detail {
namespace {

std::mutex handleMutex;
std::map<HANDLE, std::shared_ptr<KernelObject>> handles;
std::uintptr_t nextHandle = 0x100;

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
  std::lock_guard lock(handleMutex);
  auto handle = reinterpret_cast<HANDLE>(nextHandle);
  // Values start at 0x100 and rise by 4, so no handle is zero and none is reused after a close.
  nextHandle += 4;
  handles.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
  std::lock_guard lock(handleMutex);
  auto it = handles.find(handle);
  // The caller's copy keeps the object alive even if the handle is closed in the meantime.
  return it != handles.end() ? it->second : nullptr;
}

bool RemoveHandle(HANDLE handle) {
  // This is declared before the lock, so the last reference is dropped only after the mutex is
  // released.
  std::shared_ptr<KernelObject> object;  // dies outside the lock
  std::lock_guard lock(handleMutex);
  auto it = handles.find(handle);
  if (it == handles.end()) return false;
  object = std::move(it->second);
  handles.erase(it);
  return true;
}

}  // namespace detail

BOOL CloseHandle(HANDLE handle) {
  if (detail::RemoveHandle(handle)) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

int OpenHandleCount() {
  std::lock_guard lock(detail::handleMutex);
  return static_cast<int>(detail::handles.size());
}

}  // namespace win32
