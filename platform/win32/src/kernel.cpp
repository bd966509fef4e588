/*
 * Holds the process-wide state behind the kernel calls. It keeps a millisecond tick count that
 * tests can pin, a per-thread last error, a user interface language, and a session id read once
 * from the environment and settable afterwards. A flag records whether that session id can be
 * read. Every value except the last error is atomic, so setters and getters may run on different
 * threads.
 */
#include "win32/kernel.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace win32 {
namespace {

std::atomic<bool> tickPinned{false};
std::atomic<DWORD> pinnedTicks{0};
std::atomic<LANGID> userLanguage{0x0409};
thread_local DWORD lastError = 0;

// The variable is parsed with base 0, so decimal, 0x hex and leading-zero octal are all accepted;
// for example "0x10" gives 16. Trailing text, or an unset or empty variable, falls back to session
// 1.
DWORD SessionFromEnvironment() {
  if (const char* env = std::getenv("OPTDESK_SESSION_ID"); env != nullptr && *env != '\0') {
    char* end = nullptr;
    unsigned long value = std::strtoul(env, &end, 0);
    if (*end == '\0') return static_cast<DWORD>(value);
  }
  return 1;
}

std::atomic<DWORD>& Session() {
  // This is a function-local static, so the environment is read on first use and not when the
  // library loads.
  static std::atomic<DWORD> session{SessionFromEnvironment()};
  return session;
}

}  // namespace

DWORD GetTickCount() {
  if (tickPinned.load(std::memory_order_acquire))
    return pinnedTicks.load(std::memory_order_acquire);
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The value is stored before the flag, both with release order, so a reader that sees the flag
// with acquire also sees the pinned value.
void SetTickCountForTesting(std::optional<DWORD> ticks) {
  if (ticks) pinnedTicks.store(*ticks, std::memory_order_release);
  tickPinned.store(ticks.has_value(), std::memory_order_release);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD code) { lastError = code; }

LANGID GetUserDefaultUILanguage() { return userLanguage.load(); }
void SetUserDefaultUILanguage(LANGID language) { userLanguage.store(language); }

DWORD GetProcessSessionId() { return Session().load(); }
void SetProcessSessionId(DWORD session) { Session().store(session); }

namespace {
std::atomic<bool> sessionReadable{true};
}  // namespace

bool IsProcessSessionIdReadable() { return sessionReadable.load(); }
void SetProcessSessionIdReadable(bool readable) { sessionReadable.store(readable); }

}  // namespace win32
