#pragma once
// Kernel calls of subsystem 3: tick count, last error, process and session ids, user language.
#include <cstdint>
#include <optional>

#include "win32/registry.h"

namespace win32 {

using BOOL = int;
using LANGID = std::uint16_t;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount();
// Tests pin the tick count; nullopt returns to the real clock.
void SetTickCountForTesting(std::optional<DWORD> ticks);

DWORD GetCurrentProcessId();
// Sleep(0) gives the rest of the time slice to another thread.
void Sleep(DWORD milliseconds);

DWORD GetLastError();
void SetLastError(DWORD code);

// The user's default UI language: 0x0409 unless the host sets another.
LANGID GetUserDefaultUILanguage();
void SetUserDefaultUILanguage(LANGID language);

// Terminal-services session of this process: $OPTDESK_SESSION_ID, else 1, unless the host sets
// another. Reached by modules through "ProcessIdToSessionId" of the run-time loaded "Kernel32.dll".
DWORD GetProcessSessionId();
void SetProcessSessionId(DWORD session);
// Whether "ProcessIdToSessionId" answers (true unless the host makes it fail with access denied).
bool IsProcessSessionIdReadable();
void SetProcessSessionIdReadable(bool readable);

}  // namespace win32
