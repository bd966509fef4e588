// Many threads taking and dropping references, asking for faces and locking weak references of
// the same objects, while the last reference races with weak locks. Built for ThreadSanitizer:
// every object must die exactly once and the module lock must be free at the end.
#include <gtest/gtest.h>

#include <thread>

#include "counted_probe.h"
#include "infzr2/framework.h"
#include "module/module_lock.h"

namespace {

using finger::test::Probe;
using finger::test::TheCounts;
using Counted = finger::test::CountedProbe<finger::ModuleLocker>;

constexpr int kRounds = 200;
constexpr int kThreads = 4;
constexpr int kIterations = 200;

TEST(ObjectProtocolStress, EveryObjectDiesOnceAndTheModuleEndsUnlocked) {
  for (int round = 0; round < kRounds; ++round) {
    Counted* object = Counted::New();
    auto weak = std::make_unique<infzr2::WeakPtr>(static_cast<Probe*>(object));
    std::vector<std::thread> threads;
    // Each worker starts with a reference of its own and drops it at the end, so the last one to
    // finish destroys the object while the watcher below is still locking its weak reference.
    for (int t = 0; t < kThreads; ++t) {
      object->AddRef();
      threads.emplace_back([object] {
        FacePtr<Probe> own(object);
        for (int i = 0; i < kIterations; ++i) {
          FacePtr<Probe> copy = own;
          FacePtr<BaseFace> face(own->QueryFace(i % 2 == 0 ? L"IID_Other" : L"IID_Probe"));
          EXPECT_TRUE(face);
          EXPECT_EQ(own->QueryFace(L"IID_Unknown"), nullptr);
          infzr2::WeakPtr local(own.get());
          FacePtr<BaseFace> locked = local.Lock();
          EXPECT_TRUE(locked);
        }
      });
    }
    threads.emplace_back([weak = weak.get()] {
      while (FacePtr<BaseFace> locked = weak->Lock()) {
        EXPECT_EQ(static_cast<Probe*>(locked.get())->Value(), 42);
      }
    });
    object->Release();  // the creator's reference
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(weak->Lock());
    weak.reset();
    ASSERT_EQ(TheCounts().constructed, round + 1);
    ASSERT_EQ(TheCounts().destroyed, round + 1);
  }
  EXPECT_TRUE(finger::TheModuleLock().IsFree());
}

TEST(ObjectProtocolStress, ModuleLockFromManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        finger::TheModuleLock().Lock();
        EXPECT_FALSE(finger::TheModuleLock().IsFree());
        finger::TheModuleLock().Unlock();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(finger::TheModuleLock().IsFree());
}

}  // namespace
