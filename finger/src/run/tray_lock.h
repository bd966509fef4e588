#pragma once
// The tray lock: a semaphore of one count per session that other components of the suite hold
// while the sheet must not open. The module only looks whether the count is free.
#include <string>

#include "win32/module.h"
#include "win32/sync.h"

namespace finger {

class TrayLock {
 public:
  // Creates (or opens) "%08X::VSZR::TrayLock" for the session of this process, found through
  // the run-time loaded "Kernel32.dll" (session 0 when it offers no session).
  TrayLock();
  ~TrayLock();
  TrayLock(const TrayLock&) = delete;
  TrayLock& operator=(const TrayLock&) = delete;

  // Takes the count and gives it back at once. Raises 0xE7210002 with empty text when another
  // holds it, and the system error of the failure when there is no semaphore to test.
  void Test();
  // Closes the semaphore and lets "Kernel32.dll" go; done at the latest on destruction.
  void Close();

  static std::string Name(win32::DWORD session);

 private:
  win32::HMODULE kernel_ = nullptr;
  win32::HANDLE semaphore_ = nullptr;
  win32::DWORD createError_ = 0;
};

}  // namespace finger
