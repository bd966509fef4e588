/*
 * Opens a per-session semaphore with one count and only probes it. Test takes the count and
 * releases it at once, so this process never keeps it.
 */
#include "run/tray_lock.h"

#include <cstdio>

#include "run/errors.h"

namespace finger {
namespace {

using ProcessIdToSessionId = win32::BOOL (*)(win32::DWORD processId, win32::DWORD* sessionId);

}  // namespace

std::string TrayLock::Name(win32::DWORD session) {
  char name[32];
  // Session 1 gives "00000001::VSZR::TrayLock", 24 characters, which fit the 32-byte buffer.
  std::snprintf(name, sizeof name, "%08X::VSZR::TrayLock", session);
  return name;
}

TrayLock::TrayLock() {
  win32::DWORD session = 0;
  kernel_ = win32::LoadLibraryEx("Kernel32.dll", 0);
  if (auto entry = reinterpret_cast<ProcessIdToSessionId>(
          win32::GetProcAddress(kernel_, "ProcessIdToSessionId"))) {
    // A missing export and a failed lookup both leave the session at 0.
    if (!entry(win32::GetCurrentProcessId(), &session)) session = 0;
  }
  semaphore_ = win32::CreateSemaphore(nullptr, 1, 1, Name(session));
  // Kept so that Test can report why there is no semaphore.
  if (semaphore_ == nullptr) createError_ = win32::GetLastError();
}

TrayLock::~TrayLock() { Close(); }

void TrayLock::Test() {
  // No semaphore is no reason to keep the sheet shut for good without a word: say why.
  if (semaphore_ == nullptr) throw SystemError(createError_);
  switch (win32::WaitForSingleObject(semaphore_, 0)) {
    case win32::WAIT_OBJECT_0:
      win32::ReleaseSemaphore(semaphore_, 1, nullptr);
      return;
    case win32::WAIT_TIMEOUT:
      throw Error(kTrayLockTaken, L"");
    default:
      throw SystemError(win32::GetLastError());
  }
}

void TrayLock::Close() {
  // Exchanging each handle for null makes a second Close do nothing, such as the destructor's
  // after an explicit one.
  if (semaphore_ != nullptr) win32::CloseHandle(std::exchange(semaphore_, nullptr));
  if (kernel_ != nullptr) win32::FreeLibrary(std::exchange(kernel_, nullptr));
}

}  // namespace finger
