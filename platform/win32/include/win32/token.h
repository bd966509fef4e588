#pragma once
// The operating system's version, the process token (elevation and privileges) and shutdown,
// all of which the host sets: the stand-in never asks or touches the real machine. A shutdown is
// recorded and reported to an observer instead of being done.
#include <functional>
#include <optional>
#include <string>

#include "win32/actctx.h"
#include "win32/kernel.h"
#include "win32/sync.h"

namespace win32 {

inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFO {
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
};
// 6.1.7601 of the NT family unless the host sets another major version or platform.
BOOL GetVersionEx(OSVERSIONINFO* info);
void SetOsMajorVersion(DWORD major);
void SetOsPlatformId(DWORD platformId);

inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
inline constexpr DWORD TOKEN_QUERY = 0x0008;
inline constexpr int TokenElevation = 20;

// The pseudo handle of this process; closing it does nothing.
HANDLE GetCurrentProcess();
HANDLE OpenProcess(DWORD access, BOOL inherit, DWORD processId);
// A new handle of the process's token, to be closed.
BOOL OpenProcessToken(HANDLE process, DWORD access, HANDLE* token);
// TokenElevation only: a DWORD, nonzero for an elevated token.
BOOL GetTokenInformation(HANDLE token, int infoClass, void* info, DWORD size, DWORD* returned);

// The elevation flag of this process's token (0 unless set); nullopt makes the token unreadable.
void SetProcessElevation(std::optional<DWORD> elevated);

inline constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_NOT_ALL_ASSIGNED = 1300;
inline constexpr DWORD ERROR_NO_SUCH_PRIVILEGE = 1313;
inline constexpr DWORD ERROR_PRIVILEGE_NOT_HELD = 1314;

struct LUID {
  DWORD LowPart = 0;
  LONG HighPart = 0;
};
struct LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes = 0;
};
struct TOKEN_PRIVILEGES {
  DWORD PrivilegeCount = 0;
  LUID_AND_ATTRIBUTES Privileges[1];
};

// The system's privileges, looked up without regard to case. The token holds those of an ordinary
// user: "SeShutdownPrivilege" (unless the host takes it away), "SeChangeNotifyPrivilege" and
// "SeUndockPrivilege".
BOOL LookupPrivilegeValue(const char* systemName, const std::string& name, LUID* luid);
// Enables or disables the privileges named in `newState`. Succeeds also when the token does not
// hold one of them, which it reports with the last error ERROR_NOT_ALL_ASSIGNED (else 0).
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, const TOKEN_PRIVILEGES* newState,
                           DWORD bufferLength, TOKEN_PRIVILEGES* previousState,
                           DWORD* returnLength);
// Whether the token holds the privilege at all; taking it away disables it too.
void SetPrivilegeHeld(const std::string& name, bool held);
bool IsPrivilegeEnabled(const std::string& name);

// Token calls that tests make fail with a last error of their choice (0: they work again).
enum class TokenCall { OpenProcessToken, LookupPrivilegeValue, AdjustTokenPrivileges };
void SetTokenCallFailure(TokenCall call, DWORD error);

inline constexpr DWORD EWX_SHUTDOWN = 0x00000001;
inline constexpr DWORD EWX_REBOOT = 0x00000002;
inline constexpr DWORD EWX_FORCE = 0x00000004;
inline constexpr DWORD EWX_POWEROFF = 0x00000008;

// On the NT family both need the shutdown privilege enabled (else ERROR_PRIVILEGE_NOT_HELD).
BOOL InitiateSystemShutdownEx(const char* machineName, const char* message, DWORD timeout,
                              BOOL forceAppsClosed, BOOL rebootAfterShutdown, DWORD reason);
BOOL ExitWindowsEx(DWORD flags, DWORD reason);

// What a shutdown asked for. `flags` says it in the exit-windows flags for both calls: reboot or
// shut down, forced or not.
struct ShutdownRecord {
  bool exitWindows = false;  // ExitWindowsEx, else InitiateSystemShutdownEx
  DWORD flags = 0;
  DWORD reason = 0;
  std::optional<std::string> machine;  // InitiateSystemShutdownEx: nullopt for this machine
  std::optional<std::string> message;
  DWORD timeout = 0;
};
using ShutdownObserver = std::function<void(const ShutdownRecord&)>;
void SetShutdownObserver(ShutdownObserver observer);
// Makes every later shutdown fail with this last error (0: they are recorded again).
void SetShutdownFailure(DWORD error);

}  // namespace win32
