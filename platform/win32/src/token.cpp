/*
 * Emulates process tokens, privileges, the OS version and shutdown for a single process, keeping
 * all state in file-scope globals that a host sets through the Set* calls. Process and token
 * handles are empty kernel objects that are told apart only by type, and every token shares one
 * privilege table and one elevation value under tokenMutex. The usual shutdown sequence is
 * OpenProcessToken, LookupPrivilegeValue, then AdjustTokenPrivileges to enable
 * SeShutdownPrivilege, and finally ExitWindowsEx or InitiateSystemShutdownEx. On the NT platform
 * those two fail unless the privilege is enabled; otherwise they hand a ShutdownRecord to the
 * observer. SetTokenCallFailure makes chosen calls fail with a given error.
 */
#include "win32/token.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "handles.h"

namespace win32 {
namespace {

// Empty markers: ObjectOf<T> tells a process handle from a token handle by type alone.
struct Process final : detail::KernelObject {};
struct Token final : detail::KernelObject {};

// `held` means the token has the privilege. `enabled` is true only while `held` is;
// AdjustTokenPrivileges and SetPrivilegeHeld keep it that way.
struct Privilege {
  LUID luid;
  bool held = false;
  bool enabled = false;
};

// Reported by GetVersionEx; these are atomics so their setters need no lock.
std::atomic<DWORD> osMajor{6};
std::atomic<DWORD> osPlatform{VER_PLATFORM_WIN32_NT};
std::mutex tokenMutex;
// The elevation reported for a token. When it is empty, GetTokenInformation refuses the query and
// OpenProcess also fails.
std::optional<DWORD> elevation = 0;
// The system's privileges with their local ids. The token is an ordinary user's: it holds the
// shutdown, change-notify and undock privileges, and none of the others.
std::map<std::string, Privilege> privileges = {
    {"SeCreateTokenPrivilege", Privilege{LUID{2, 0}, false}},
    {"SeAssignPrimaryTokenPrivilege", Privilege{LUID{3, 0}, false}},
    {"SeLockMemoryPrivilege", Privilege{LUID{4, 0}, false}},
    {"SeIncreaseQuotaPrivilege", Privilege{LUID{5, 0}, false}},
    {"SeMachineAccountPrivilege", Privilege{LUID{6, 0}, false}},
    {"SeTcbPrivilege", Privilege{LUID{7, 0}, false}},
    {"SeSecurityPrivilege", Privilege{LUID{8, 0}, false}},
    {"SeTakeOwnershipPrivilege", Privilege{LUID{9, 0}, false}},
    {"SeLoadDriverPrivilege", Privilege{LUID{10, 0}, false}},
    {"SeSystemProfilePrivilege", Privilege{LUID{11, 0}, false}},
    {"SeSystemtimePrivilege", Privilege{LUID{12, 0}, false}},
    {"SeProfileSingleProcessPrivilege", Privilege{LUID{13, 0}, false}},
    {"SeIncreaseBasePriorityPrivilege", Privilege{LUID{14, 0}, false}},
    {"SeCreatePagefilePrivilege", Privilege{LUID{15, 0}, false}},
    {"SeCreatePermanentPrivilege", Privilege{LUID{16, 0}, false}},
    {"SeBackupPrivilege", Privilege{LUID{17, 0}, false}},
    {"SeRestorePrivilege", Privilege{LUID{18, 0}, false}},
    {"SeShutdownPrivilege", Privilege{LUID{19, 0}, true}},
    {"SeDebugPrivilege", Privilege{LUID{20, 0}, false}},
    {"SeAuditPrivilege", Privilege{LUID{21, 0}, false}},
    {"SeSystemEnvironmentPrivilege", Privilege{LUID{22, 0}, false}},
    {"SeChangeNotifyPrivilege", Privilege{LUID{23, 0}, true, true}},
    {"SeRemoteShutdownPrivilege", Privilege{LUID{24, 0}, false}},
    {"SeUndockPrivilege", Privilege{LUID{25, 0}, true}},
};
// The error for each call, set by SetTokenCallFailure; zero or no entry lets the call run
// normally.
std::map<TokenCall, DWORD> failures;
ShutdownObserver shutdownObserver;
// When non-zero, every shutdown that passes the privilege check fails with this error.
DWORD shutdownFailure = 0;

// Always the same all-ones value, which IsProcess accepts as a process without looking it up in
// the handle table.
HANDLE CurrentProcessPseudoHandle() { return reinterpret_cast<HANDLE>(~std::uintptr_t{0}); }

// A failure the host asked for; sets the last error.
bool Failing(TokenCall call) {
  std::lock_guard lock(tokenMutex);
  auto it = failures.find(call);
  if (it == failures.end() || it->second == 0) return false;
  SetLastError(it->second);
  return true;
}

bool IsProcess(HANDLE handle) {
  return handle == CurrentProcessPseudoHandle() || detail::ObjectOf<Process>(handle) != nullptr;
}

BOOL Shutdown(const ShutdownRecord& record) {
  ShutdownObserver observer;
  {
    std::lock_guard lock(tokenMutex);
    // The 9x family knows no privileges.
    auto privilege = privileges.find("SeShutdownPrivilege");
    // The privilege is checked only on the NT platform, so SetOsPlatformId can turn the check off.
    bool needsPrivilege = osPlatform.load() == VER_PLATFORM_WIN32_NT;
    if (needsPrivilege && (privilege == privileges.end() || !privilege->second.enabled)) {
      SetLastError(ERROR_PRIVILEGE_NOT_HELD);
      return FALSE;
    }
    if (shutdownFailure != 0) {
      SetLastError(shutdownFailure);
      return FALSE;
    }
    // Copied under the lock and called after it is released, so an observer that calls back into
    // these functions does not deadlock on tokenMutex.
    observer = shutdownObserver;
  }
  if (observer) observer(record);
  return TRUE;
}

}  // namespace

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (info == nullptr) return FALSE;
  // Minor version and build are fixed; with the default major of 6 this reads 6.1 build 7601.
  info->dwMajorVersion = osMajor.load();
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 7601;
  info->dwPlatformId = osPlatform.load();
  return TRUE;
}

void SetOsMajorVersion(DWORD major) { osMajor.store(major); }
void SetOsPlatformId(DWORD platformId) { osPlatform.store(platformId); }

HANDLE GetCurrentProcess() { return CurrentProcessPseudoHandle(); }

HANDLE OpenProcess(DWORD /*access*/, BOOL /*inherit*/, DWORD processId) {
  {
    std::lock_guard lock(tokenMutex);
    // Only the current process can be opened, and only while an elevation value is set.
    if (processId != GetCurrentProcessId() || !elevation) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  return detail::AddHandle(std::make_shared<Process>());
}

BOOL OpenProcessToken(HANDLE process, DWORD /*access*/, HANDLE* token) {
  if (!IsProcess(process) || token == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle checks come before the injected failure, so a bad handle still reports
  // ERROR_INVALID_HANDLE.
  if (Failing(TokenCall::OpenProcessToken)) return FALSE;
  *token = detail::AddHandle(std::make_shared<Token>());
  return TRUE;
}

BOOL GetTokenInformation(HANDLE token, int infoClass, void* info, DWORD size, DWORD* returned) {
  // The handle is looked up before tokenMutex is taken.
  bool isToken = detail::ObjectOf<Token>(token) != nullptr;
  std::lock_guard lock(tokenMutex);
  if (!isToken) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (infoClass != TokenElevation || !elevation) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The needed size is written before the buffer check, so a caller can learn it from a failed
  // call with a null buffer.
  if (returned != nullptr) *returned = sizeof(DWORD);
  if (info == nullptr || size < sizeof(DWORD)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  *static_cast<DWORD*>(info) = *elevation;
  if (returned != nullptr) *returned = sizeof(DWORD);
  return TRUE;
}

void SetProcessElevation(std::optional<DWORD> elevated) {
  std::lock_guard lock(tokenMutex);
  elevation = elevated;
}

BOOL LookupPrivilegeValue(const char* systemName, const std::string& name, LUID* luid) {
  // Checked before the table lock is taken, since Failing takes tokenMutex itself.
  if (Failing(TokenCall::LookupPrivilegeValue)) return FALSE;
  std::lock_guard lock(tokenMutex);
  // Privilege names are compared without regard to case.
  auto it = std::find_if(privileges.begin(), privileges.end(), [&](const auto& entry) {
    return ::strcasecmp(entry.first.c_str(), name.c_str()) == 0;
  });
  // A remote system name is refused in the same way as an unknown privilege.
  if (systemName != nullptr || luid == nullptr || it == privileges.end()) {
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
  }
  *luid = it->second.luid;
  return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAll, const TOKEN_PRIVILEGES* newState,
                           DWORD /*bufferLength*/, TOKEN_PRIVILEGES* previousState,
                           DWORD* /*returnLength*/) {
  if (detail::ObjectOf<Token>(token) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Returning the previous state is not supported and is refused.
  if (previousState != nullptr || (!disableAll && newState == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (Failing(TokenCall::AdjustTokenPrivileges)) return FALSE;
  std::lock_guard lock(tokenMutex);
  if (disableAll) {
    for (auto& [name, privilege] : privileges) privilege.enabled = false;
    // Success clears the last error, since callers check it after TRUE.
    SetLastError(0);
    return TRUE;
  }
  bool allAssigned = true;
  for (DWORD i = 0; i < newState->PrivilegeCount; ++i) {
    const LUID_AND_ATTRIBUTES& wanted = newState->Privileges[i];
    bool found = false;
    for (auto& [name, privilege] : privileges) {
      if (privilege.luid.LowPart != wanted.Luid.LowPart ||
          privilege.luid.HighPart != wanted.Luid.HighPart)
        continue;
      // Each LUID in the table matches at most one entry. A privilege the token does not hold is
      // left alone and counts as not assigned.
      found = privilege.held;
      if (privilege.held) privilege.enabled = (wanted.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    allAssigned = allAssigned && found;
  }
  // For example, asking to enable SeShutdownPrivilege and SeDebugPrivilege enables only the first,
  // returns TRUE and leaves ERROR_NOT_ALL_ASSIGNED as the last error.
  SetLastError(allAssigned ? 0 : ERROR_NOT_ALL_ASSIGNED);
  return TRUE;
}

// Unknown names are ignored; dropping a privilege also disables it.
void SetPrivilegeHeld(const std::string& name, bool held) {
  std::lock_guard lock(tokenMutex);
  auto it = privileges.find(name);
  if (it == privileges.end()) return;
  it->second.held = held;
  if (!held) it->second.enabled = false;
}

bool IsPrivilegeEnabled(const std::string& name) {
  std::lock_guard lock(tokenMutex);
  auto it = privileges.find(name);
  return it != privileges.end() && it->second.enabled;
}

void SetTokenCallFailure(TokenCall call, DWORD error) {
  std::lock_guard lock(tokenMutex);
  failures[call] = error;
}

BOOL InitiateSystemShutdownEx(const char* machineName, const char* message, DWORD timeout,
                              BOOL forceAppsClosed, BOOL rebootAfterShutdown, DWORD reason) {
  ShutdownRecord record;
  // Reboot or shut down, plus EWX_FORCE when apps are to be closed by force.
  record.flags =
      (rebootAfterShutdown ? EWX_REBOOT : EWX_SHUTDOWN) | (forceAppsClosed ? EWX_FORCE : 0);
  record.reason = reason;
  // Null strings leave the record's fields at their defaults.
  if (machineName != nullptr) record.machine = machineName;
  if (message != nullptr) record.message = message;
  record.timeout = timeout;
  return Shutdown(record);
}

BOOL ExitWindowsEx(DWORD flags, DWORD reason) {
  ShutdownRecord record;
  // Marks the record as coming from ExitWindowsEx; the flags are passed through unchanged.
  record.exitWindows = true;
  record.flags = flags;
  record.reason = reason;
  return Shutdown(record);
}

void SetShutdownObserver(ShutdownObserver observer) {
  std::lock_guard lock(tokenMutex);
  shutdownObserver = std::move(observer);
}

void SetShutdownFailure(DWORD error) {
  std::lock_guard lock(tokenMutex);
  shutdownFailure = error;
}

}  // namespace win32
