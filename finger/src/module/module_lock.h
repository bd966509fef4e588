#pragma once
// ModuleLock: a word that is 0 when the module is free (bit 0 set while locked, each lock adding
// 2) and the tick count of the last release, which the unload query measures idle time against.
#include <atomic>
#include <cstdint>

namespace finger {

class ModuleLock {
 public:
  constexpr ModuleLock() = default;
  ModuleLock(const ModuleLock&) = delete;
  ModuleLock& operator=(const ModuleLock&) = delete;

  void Lock();
  void Unlock();
  // Sets the stamp as if the lock had just been released.
  void Stamp();
  bool IsFree() const;
  // Milliseconds since the last release; 0 when the stamp lies in the future.
  std::uint32_t Elapsed() const;

 private:
  std::atomic<std::uint32_t> word_{0};
  std::atomic<std::uint32_t> stamp_{0};
};

// Counts every live object of the module; the unload query reads it.
ModuleLock& TheModuleLock();

// Lock policies of counted classes.
struct ModuleLocker {
  static void Lock() { TheModuleLock().Lock(); }
  static void Unlock() { TheModuleLock().Unlock(); }
};
// The factories count on a lock of their own that the unload query never reads, so the references
// kept in the static list do not keep the module loaded.
struct NoLockerFactory {
  static void Lock();
  static void Unlock();
};

}  // namespace finger
