// A session change is passed on completely before its announcement returns: every session-change
// blocker that was waiting has finished and its multi-blocker has interrupted the other members,
// so the host's next step already sees the interruption. Built for ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework_api.h"
#include "infzr2/framework.h"
#include "infzr2/mt.h"

namespace {

class CountingInterrupter final : public Mt::CurrentThread::Interrupter {
 public:
  bool AddRef() override {
    ++count;
    return true;
  }
  BaseFace* QueryFace(const wchar_t*) override { return AddRef() ? this : nullptr; }
  std::uint64_t GetIdentity() override { return 0; }
  void AttachWeakReference(WeakReference*) override {}
  void Release() override { --count; }
  void DetachWeakReference(WeakReference*) override {}
  void Interrupt() override { ++interrupts; }

  std::atomic<int> count{1};
  std::atomic<int> interrupts{0};
};

TEST(SessionChange, IsPassedOnBeforeTheAnnouncementReturns) {
  for (int round = 0; round < 100; ++round) {
    auto never = Create<Mt::EventBasedBlocker>(L"CID_Mt::ManualEventBasedBlocker",
                                               L"IID_Mt::EventBasedBlocker");
    auto session =
        Create<Mt::Blocker>(L"CID_Win32::SessionChangeBlocker", L"IID_Win32::SessionChangeBlocker");
    auto multi = Create<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker", L"IID_Mt::MultiBlocker");
    multi->Add(never.get());
    multi->Add(session.get());
    CountingInterrupter interrupter;
    std::atomic<bool> registered{false};
    std::thread runner([&] {
      auto service =
          Create<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl", L"IID_Mt::CurrentThread");
      FacePtr<BaseFace> registration = service->RegisterInterrupter(&interrupter);
      registered = true;
      multi->Run();
    });
    while (!registered) std::this_thread::yield();
    // Whether or not the session member's thread is waiting yet, the change reaches it.
    infzr2::TriggerSessionChange();
    EXPECT_EQ(interrupter.interrupts, 1) << "round " << round;
    runner.join();
    std::vector<FacePtr<Mt::Blocker>> finished;
    multi->GetFinished(&finished);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].get(), session.get());
  }
}

// A blocker made but never run still lets the announcement return once it is let go.
TEST(SessionChange, ABlockerNobodyRunsDoesNotHoldTheAnnouncement) {
  auto session =
      Create<Mt::Blocker>(L"CID_Win32::SessionChangeBlocker", L"IID_Win32::SessionChangeBlocker");
  const int asleep = infzr2::WaitingThreadCount();
  std::thread announcer([] { infzr2::TriggerSessionChange(); });
  // The announcement waits for the blocker to be let go.
  while (infzr2::WaitingThreadCount() < asleep + 1) std::this_thread::yield();
  session.reset();
  announcer.join();
}

}  // namespace
