// The module lock: its word, the release stamp and the idle time the unload query measures.
#include "module/module_lock.h"

#include <gtest/gtest.h>

#include "win32/kernel.h"

namespace {

class ModuleLockTest : public ::testing::Test {
 protected:
  // Restores the real tick count so that a fixed value does not leak into other tests.
  void TearDown() override { win32::SetTickCountForTesting(std::nullopt); }
};

TEST_F(ModuleLockTest, IsFreeOnlyAfterTheLastUnlock) {
  finger::ModuleLock lock;
  EXPECT_TRUE(lock.IsFree());
  // The lock counts: two Locks need two Unlocks before it is free.
  lock.Lock();
  lock.Lock();
  EXPECT_FALSE(lock.IsFree());
  lock.Unlock();
  EXPECT_FALSE(lock.IsFree());
  lock.Unlock();
  EXPECT_TRUE(lock.IsFree());
}

TEST_F(ModuleLockTest, LastUnlockStampsTheTickCount) {
  finger::ModuleLock lock;
  win32::SetTickCountForTesting(1000);
  lock.Lock();
  win32::SetTickCountForTesting(5000);
  lock.Lock();
  lock.Unlock();  // not the last: no new stamp
  win32::SetTickCountForTesting(7000);
  lock.Unlock();
  // The stamp comes from the final Unlock at 7000, not from 1000 or 5000. At 7250 that gives 250.
  EXPECT_EQ(lock.Elapsed(), 0u);
  win32::SetTickCountForTesting(7250);
  EXPECT_EQ(lock.Elapsed(), 250u);
}

TEST_F(ModuleLockTest, ElapsedTime) {
  struct Case {
    const char* name;
    win32::DWORD stamp;
    win32::DWORD now;
    std::uint32_t elapsed;
  };
  // Elapsed is now minus stamp, and a stamp ahead of now gives 0. In the wrap case, 0x100 minus
  // 0xFFFFFF00 modulo 2^32 is 0x200.
  static constexpr Case kCases[] = {
      {"later now", 100, 350, 250},
      {"same tick", 100, 100, 0},
      {"stamp in the future", 500, 100, 0},
      {"tick count wrapped", 0xFFFFFF00u, 0x100, 0x200},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    finger::ModuleLock lock;
    win32::SetTickCountForTesting(c.stamp);
    lock.Stamp();
    win32::SetTickCountForTesting(c.now);
    EXPECT_EQ(lock.Elapsed(), c.elapsed);
  }
}

}  // namespace
