// The run-time loadable "Kernel32.dll": the entries modules look up by name.
#include "win32/kernel.h"

extern "C" __attribute__((visibility("default"))) win32::BOOL ProcessIdToSessionId(
    win32::DWORD processId, win32::DWORD* sessionId) {
  if (sessionId == nullptr || processId != win32::GetCurrentProcessId()) {
    win32::SetLastError(87 /* ERROR_INVALID_PARAMETER */);
    return win32::FALSE;
  }
  if (!win32::IsProcessSessionIdReadable()) {
    win32::SetLastError(win32::ERROR_ACCESS_DENIED);
    return win32::FALSE;
  }
  *sessionId = win32::GetProcessSessionId();
  return win32::TRUE;
}
