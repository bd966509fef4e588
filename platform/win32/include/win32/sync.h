#pragma once
// Kernel handles and named semaphores. A semaphore is a real process-shared POSIX semaphore kept
// in a file below the registry root of the run, so that processes of one run share it by name
// and a run that crashed while holding a count leaves nothing behind for the next run.
#include <string>

#include "win32/actctx.h"
#include "win32/kernel.h"

namespace win32 {

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

inline constexpr DWORD SYNCHRONIZE = 0x00100000;
inline constexpr DWORD SEMAPHORE_MODIFY_STATE = 0x0002;
inline constexpr DWORD SEMAPHORE_ALL_ACCESS = 0x001F0003;

inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_INVALID_NAME = 123;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_TOO_MANY_POSTS = 298;

// Creates the semaphore, or opens the existing one of that name (last error
// ERROR_ALREADY_EXISTS); nullptr with the last error when neither works, for instance
// ERROR_INVALID_HANDLE when another kind of object holds the name, ERROR_PATH_NOT_FOUND for a
// backslash in the name other than that of a "Local\\" or "Global\\" prefix.
HANDLE CreateSemaphore(const void* securityAttributes, LONG initialCount, LONG maximumCount,
                       const std::string& name);
HANDLE OpenSemaphore(DWORD access, BOOL inheritHandle, const std::string& name);
// WAIT_OBJECT_0 after taking one count, WAIT_TIMEOUT, or WAIT_FAILED with the last error.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// Fails with ERROR_TOO_MANY_POSTS when the count would pass the maximum.
BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LONG* previousCount);

BOOL CloseHandle(HANDLE handle);
// Kernel handles open in this process, for tests that check nothing leaks.
int OpenHandleCount();

}  // namespace win32
