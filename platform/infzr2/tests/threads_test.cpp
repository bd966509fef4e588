// Threads, interruption and blockers: the multi-blocker race that ends a settings run.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework_api.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/mt.h"

namespace {

template <class T>
FacePtr<T> Adopt(T* face) {
  return FacePtr<T>(face);
}

// A test blocker with a plain count; Run performs the given action.
class ActionBlocker final : public Mt::Blocker {
 public:
  explicit ActionBlocker(std::function<void()> action) : action_(std::move(action)) {}
  bool AddRef() override {
    ++count_;
    return true;
  }
  BaseFace* QueryFace(const wchar_t*) override { return AddRef() ? this : nullptr; }
  std::uint64_t GetIdentity() override { return reinterpret_cast<std::uintptr_t>(this); }
  void AttachWeakReference(WeakReference*) override {}
  void Release() override {
    if (--count_ == 0) delete this;
  }
  void DetachWeakReference(WeakReference*) override {}
  void Run() override { action_(); }

 private:
  ~ActionBlocker() = default;
  std::atomic<int> count_{1};
  std::function<void()> action_;
};

FacePtr<Mt::CurrentThreadService> ThreadService() {
  return Create<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl", L"IID_Mt::CurrentThread");
}

TEST(MultiBlocker, SessionChangeEndsAWaitingMember) {
  auto never = Create<Mt::EventBasedBlocker>(L"CID_Mt::ManualEventBasedBlocker",
                                             L"IID_Mt::EventBasedBlocker");
  auto session = Create<Mt::Blocker>(L"CID_Win32::SessionChangeBlocker",
                                     L"IID_Win32::SessionChangeBlocker");
  auto multi = Create<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker", L"IID_Mt::MultiBlocker");
  multi->Add(never.get());
  multi->Add(session.get());
  std::atomic<bool> stop{false};
  std::thread trigger([&] {
    while (!stop) {
      infzr2::TriggerSessionChange();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  multi->Run();
  stop = true;
  trigger.join();
  std::vector<FacePtr<Mt::Blocker>> finished;
  multi->GetFinished(&finished);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].get(), session.get());
  // The interruption that ended the first member does not outlive the run.
  EXPECT_FALSE(ThreadService()->GetCurrentThread()->IsInterrupted());
}

TEST(MultiBlocker, FirstMemberFinishingInterruptsTheRestAndErrorsTravel) {
  auto session = Create<Mt::Blocker>(L"CID_Win32::SessionChangeBlocker",
                                     L"IID_Win32::SessionChangeBlocker");
  auto failing = Adopt<Mt::Blocker>(new ActionBlocker([] { throw Error(0xE7210002, L""); }));
  auto multi = Create<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker", L"IID_Mt::MultiBlocker");
  multi->Add(failing.get());
  multi->Add(session.get());
  try {
    multi->Run();
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_TRUE(error.HasCode(0xE7210002));
  }
  std::vector<FacePtr<Mt::Blocker>> finished;
  multi->GetFinished(&finished);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].get(), failing.get());
}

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

TEST(CurrentThread, InterruptersPropertiesAndClearing) {
  auto service = ThreadService();
  CountingInterrupter interrupter;
  FacePtr<BaseFace> registration = service->RegisterInterrupter(&interrupter);
  FacePtr<Mt::Thread> self = service->GetCurrentThread();
  self->Interrupt();
  EXPECT_EQ(interrupter.interrupts, 1);
  EXPECT_TRUE(self->IsInterrupted());
  service->ClearInterruption();
  EXPECT_FALSE(self->IsInterrupted());
  registration.reset();
  self->Interrupt();
  EXPECT_EQ(interrupter.interrupts, 1);
  EXPECT_EQ(interrupter.count, 1);  // the registration let go of it
  service->ClearInterruption();

  FacePtr<BaseFace> value = Create<BaseFace>(L"CID_Object::Manager", L"IID_BaseFace");
  service->SetProperty(L"TID_ModalLoopRecurseControl", value);
  EXPECT_EQ(service->GetProperty(L"TID_ModalLoopRecurseControl").get(), value.get());
  service->SetProperty(L"TID_ModalLoopRecurseControl", {});
  EXPECT_FALSE(service->GetProperty(L"TID_ModalLoopRecurseControl"));
}

TEST(WeakPtr, LocksWhileTheObjectLives) {
  auto event = Create<BaseFace>(L"CID_Mt::AutoEventBasedBlocker", L"IID_Mt::EventBasedBlocker");
  infzr2::WeakPtr weak(event.get());
  EXPECT_EQ(weak.Lock().get(), event.get());
  event.reset();
  EXPECT_FALSE(weak.Lock());
}

}  // namespace
