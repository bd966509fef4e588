/*
 * Looks up ProcessIdToSessionId at run time, so a missing entry yields session 0 instead of a load
 * failure.
 */
#include "elevation/session_id.h"

#include "win32/module.h"

namespace SystemVista {

win32::DWORD CurrentSessionId() {
  using ProcessIdToSessionId = win32::BOOL (*)(win32::DWORD processId, win32::DWORD * sessionId);
  win32::DWORD session = 0;
  win32::HMODULE kernel = win32::LoadLibraryEx("Kernel32.dll", 0);
  if (kernel == nullptr) return 0;
  if (auto entry = reinterpret_cast<ProcessIdToSessionId>(
          win32::GetProcAddress(kernel, "ProcessIdToSessionId"))) {
    // A failed call resets the session to 0.
    if (!entry(win32::GetCurrentProcessId(), &session)) session = 0;
  }
  win32::FreeLibrary(kernel);
  return session;
}

}  // namespace SystemVista
