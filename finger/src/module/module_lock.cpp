/*
 * Implements the yield-spinning counter behind ModuleLock, the module-wide instance the unload
 * query reads, and a separate instance used only by factories.
 */
#include "module/module_lock.h"

#include "win32/kernel.h"

namespace finger {

void ModuleLock::Lock() {
  std::uint32_t word = word_.load(std::memory_order_relaxed);
  // Each lock adds 2 and keeps bit 0 set, so the word goes from 0 to 3, then to 5, then to 7.
  while (!word_.compare_exchange_weak(word, (word + 2) | 1, std::memory_order_acquire,
                                      std::memory_order_relaxed)) {
    win32::Sleep(0);
  }
}

void ModuleLock::Unlock() {
  std::uint32_t old = word_.fetch_sub(2, std::memory_order_acq_rel);
  // Only the release that leaves the word at 0 or 1 records the time and clears bit 0. If a Lock
  // slips in first, the exchange from 1 fails and the word stays held.
  if (old != 2 && old != 3) return;
  // The stamp goes first so that a poller that sees 0 sees the new stamp.
  stamp_.store(win32::GetTickCount(), std::memory_order_relaxed);
  std::uint32_t expected = 1;
  word_.compare_exchange_strong(expected, 0, std::memory_order_release, std::memory_order_relaxed);
}

void ModuleLock::Stamp() { stamp_.store(win32::GetTickCount(), std::memory_order_release); }

bool ModuleLock::IsFree() const { return word_.load(std::memory_order_acquire) == 0; }

std::uint32_t ModuleLock::Elapsed() const {
  auto elapsed =
      static_cast<std::int32_t>(win32::GetTickCount() - stamp_.load(std::memory_order_relaxed));
  return elapsed > 0 ? static_cast<std::uint32_t>(elapsed) : 0;
}

ModuleLock& TheModuleLock() {
  static constinit ModuleLock lock;
  return lock;
}

namespace {
constinit ModuleLock factoryLock;
}  // namespace

void NoLockerFactory::Lock() { factoryLock.Lock(); }
void NoLockerFactory::Unlock() { factoryLock.Unlock(); }

}  // namespace finger
