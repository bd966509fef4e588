#pragma once
// The operating system's version and the process token's elevation, which the host sets: the
// stand-in never asks the real machine.
#include <optional>

#include "win32/actctx.h"
#include "win32/kernel.h"

namespace win32 {

struct OSVERSIONINFO {
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
};
// 6.1.7601 unless the host sets another major version.
BOOL GetVersionEx(OSVERSIONINFO* info);
void SetOsMajorVersion(DWORD major);

inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr DWORD TOKEN_QUERY = 0x0008;
inline constexpr int TokenElevation = 20;

HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
// TokenElevation only: a DWORD, nonzero for an elevated token.
BOOL GetTokenInformation(HANDLE token, int infoClass, void* info, DWORD size, DWORD* returned);
BOOL CloseHandle(HANDLE handle);

// The elevation flag of this process's token (0 unless set); nullopt makes the token unreadable.
void SetProcessElevation(std::optional<DWORD> elevated);

}  // namespace win32
