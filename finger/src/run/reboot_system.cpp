/*
 * Reboots or powers off the machine. On the NT family this goes through a shutdown request made
 * after the shutdown privilege is enabled, and elsewhere through ExitWindowsEx. Each failing step
 * raises SystemError.
 */
#include "run/reboot_system.h"

#include "run/errors.h"
#include "win32/token.h"

namespace finger {
namespace {

// Passed as the shutdown reason code.
constexpr win32::DWORD kPlannedApplicationMaintenance = 0x80040001;

// The token handle is closed on every way out.
class TokenHandle {
 public:
  TokenHandle() = default;
  // Closes the token only if OpenProcessToken filled it in.
  ~TokenHandle() {
    if (handle_ != nullptr) win32::CloseHandle(handle_);
  }
  TokenHandle(const TokenHandle&) = delete;
  TokenHandle& operator=(const TokenHandle&) = delete;
  win32::HANDLE* Out() { return &handle_; }
  win32::HANDLE Get() const { return handle_; }

 private:
  win32::HANDLE handle_ = nullptr;
};

}  // namespace

win32::BOOL RebootSystem(bool powerOff) {
  win32::OSVERSIONINFO version;
  win32::GetVersionEx(&version);
  // Only this branch adjusts the process token before shutting down.
  if (version.dwPlatformId == win32::VER_PLATFORM_WIN32_NT) {
    TokenHandle token;
    if (!win32::OpenProcessToken(win32::GetCurrentProcess(),
                                 win32::TOKEN_ADJUST_PRIVILEGES | win32::TOKEN_QUERY,
                                 token.Out())) {
      throw SystemError(win32::GetLastError());
    }
    win32::TOKEN_PRIVILEGES privileges;
    // Exactly one privilege, the shutdown privilege, is enabled; its identifier is filled in by
    // the lookup below.
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = win32::SE_PRIVILEGE_ENABLED;
    if (!win32::LookupPrivilegeValue(nullptr, "SeShutdownPrivilege",
                                     &privileges.Privileges[0].Luid)) {
      throw SystemError(win32::GetLastError());
    }
    win32::AdjustTokenPrivileges(token.Get(), win32::FALSE, &privileges, 0, nullptr, nullptr);
    // Success with a privilege the token does not hold still sets the last error.
    if (win32::DWORD error = win32::GetLastError(); error != 0) throw SystemError(error);
    // The arguments mean: the local machine, no message, no delay, applications not forced closed,
    // and a restart unless `powerOff` is set.
    win32::BOOL started = win32::InitiateSystemShutdownEx(nullptr, nullptr, 0, win32::FALSE,
                                                          powerOff ? win32::FALSE : win32::TRUE,
                                                          kPlannedApplicationMaintenance);
    // A shutdown the system refused is no success.
    if (!started) throw SystemError(win32::GetLastError());
    return started;
  }
  // No force flag is passed; `powerOff` alone chooses between power-off and reboot.
  win32::BOOL exited = win32::ExitWindowsEx(powerOff ? win32::EWX_POWEROFF : win32::EWX_REBOOT, 0);
  if (!exited) throw SystemError(win32::GetLastError());
  return exited;
}

}  // namespace finger
