/*
 * Answers whether the current process's token reports elevation, with version checks deciding
 * first.
 */
#include "sheet/process_elevation.h"

#include "win32/token.h"

namespace Gui::Settings {

bool IsProcessElevated() {
  win32::OSVERSIONINFO version;
  // A failed GetVersionEx also counts as elevated.
  if (!win32::GetVersionEx(&version) || version.dwMajorVersion != 6) return true;
  win32::HANDLE process = win32::OpenProcess(win32::PROCESS_QUERY_INFORMATION, win32::FALSE,
                                             win32::GetCurrentProcessId());
  if (process == nullptr) return false;
  bool elevated = false;
  win32::HANDLE token = nullptr;
  // The flag is trusted only if GetTokenInformation succeeded; both handles are closed before
  // returning.
  if (win32::OpenProcessToken(process, win32::TOKEN_QUERY, &token)) {
    win32::DWORD flag = 0, size = 0;
    elevated =
        win32::GetTokenInformation(token, win32::TokenElevation, &flag, sizeof flag, &size) &&
        flag != 0;
    win32::CloseHandle(token);
  }
  win32::CloseHandle(process);
  return elevated;
}

}  // namespace Gui::Settings
