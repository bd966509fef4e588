#include "win32/token.h"

#include <atomic>
#include <mutex>

namespace win32 {
namespace {

std::atomic<DWORD> osMajor{6};
std::mutex tokenMutex;
std::optional<DWORD> elevation = 0;
int processToken, tokenToken;

HANDLE ProcessHandle() { return &processToken; }
HANDLE TokenHandle() { return &tokenToken; }

}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (info == nullptr) return FALSE;
  info->dwMajorVersion = osMajor.load();
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 7601;
  return TRUE;
}

void SetOsMajorVersion(DWORD major) { osMajor.store(major); }

HANDLE OpenProcess(DWORD /*access*/, BOOL /*inherit*/, DWORD processId) {
  std::lock_guard lock(tokenMutex);
  if (processId != GetCurrentProcessId() || !elevation) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return ProcessHandle();
}

BOOL OpenProcessToken(HANDLE process, DWORD /*access*/, HANDLE* token) {
  if (process != ProcessHandle() || token == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *token = TokenHandle();
  return TRUE;
}

BOOL GetTokenInformation(HANDLE token, int infoClass, void* info, DWORD size, DWORD* returned) {
  std::lock_guard lock(tokenMutex);
  if (token != TokenHandle() || infoClass != TokenElevation || info == nullptr || size < sizeof(DWORD) || !elevation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *static_cast<DWORD*>(info) = *elevation;
  if (returned != nullptr) *returned = sizeof(DWORD);
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) { return handle == ProcessHandle() || handle == TokenHandle() ? TRUE : FALSE; }

void SetProcessElevation(std::optional<DWORD> elevated) {
  std::lock_guard lock(tokenMutex);
  elevation = elevated;
}

}  // namespace win32
