// Threads, interruption and blockers: the multi-blocker race that ends a settings run.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework_api.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/gui.h"
#include "infzr2/mt.h"
#include "win32/window.h"

namespace {

// Wraps a face made with new so that the test holds it through a FacePtr, like the faces made by
// Create.
template <class T>
FacePtr<T> Adopt(T* face) {
  return FacePtr<T>(face);
}

// A test blocker with a plain count; Run performs the given action.
class ActionBlocker final : public Mt::Blocker {
 public:
  // The action runs on whichever thread calls Run, which is the thread the multi-blocker gives
  // this member.
  explicit ActionBlocker(std::function<void()> action) : action_(std::move(action)) {}
  // AddRef never fails, so QueryFace hands back this object for every interface name it is asked
  // for.
  bool AddRef() override {
    ++count_;
    return true;
  }
  BaseFace* QueryFace(const wchar_t*) override { return AddRef() ? this : nullptr; }
  // The address serves as identity, so two live blockers never share one.
  std::uint64_t GetIdentity() override { return reinterpret_cast<std::uintptr_t>(this); }
  void AttachWeakReference(WeakReference*) override {}
  // The count starts at 1 for the creator's reference; the last Release deletes the object, and
  // the private destructor keeps any other code from doing so.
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

// Each call creates a fresh service face; the tests call it on started threads too, where it
// answers for that thread.
FacePtr<Mt::CurrentThreadService> ThreadService() {
  return Create<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl", L"IID_Mt::CurrentThread");
}

TEST(MultiBlocker, SessionChangeEndsAWaitingMember) {
  // A manual event that nothing ever sets, so only the session member can end the run.
  auto never = Create<Mt::EventBasedBlocker>(L"CID_Mt::ManualEventBasedBlocker",
                                             L"IID_Mt::EventBasedBlocker");
  auto session =
      Create<Mt::Blocker>(L"CID_Win32::SessionChangeBlocker", L"IID_Win32::SessionChangeBlocker");
  auto multi = Create<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker", L"IID_Mt::MultiBlocker");
  multi->Add(never.get());
  multi->Add(session.get());
  // Atomic because the trigger thread reads it while the test thread sets it.
  std::atomic<bool> stop{false};
  // Keeps triggering every 2 ms until Run returns, so the test does not depend on when the session
  // member starts to wait.
  std::thread trigger([&] {
    while (!stop) {
      infzr2::TriggerSessionChange();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  multi->Run();
  // Set before the join, or the trigger thread would loop forever and the join would never return.
  stop = true;
  trigger.join();
  std::vector<FacePtr<Mt::Blocker>> finished;
  multi->GetFinished(&finished);
  // The never-set member did not finish; only the member whose event came counts.
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].get(), session.get());
  // The interruption that ended the first member does not outlive the run.
  EXPECT_FALSE(ThreadService()->GetCurrentThread()->IsInterrupted());
}

TEST(MultiBlocker, FirstMemberFinishingInterruptsTheRestAndErrorsTravel) {
  auto session =
      Create<Mt::Blocker>(L"CID_Win32::SessionChangeBlocker", L"IID_Win32::SessionChangeBlocker");
  // This member throws as soon as it runs; the test expects Run to pass the error on with its code
  // intact.
  auto failing = Adopt<Mt::Blocker>(new ActionBlocker([] { throw Error(0xE7210002, L""); }));
  auto multi = Create<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker", L"IID_Mt::MultiBlocker");
  multi->Add(failing.get());
  multi->Add(session.get());
  try {
    multi->Run();
    // Reached only when Run returned without throwing.
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_TRUE(error.HasCode(0xE7210002));
  }
  // A member that ended by throwing still counts as the finished one, and the session member,
  // interrupted, does not.
  std::vector<FacePtr<Mt::Blocker>> finished;
  multi->GetFinished(&finished);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].get(), failing.get());
}

// A member on a thread of its own that finishes at once interrupts every other member, also those
// whose threads are not started yet.
TEST(MultiBlocker, AMemberThatFinishesAtOnceInterruptsAllTheOthers) {
  // Repeated because the order in which the members' threads start differs from round to round.
  for (int round = 0; round < 50; ++round) {
    auto never = Create<Mt::EventBasedBlocker>(L"CID_Mt::ManualEventBasedBlocker",
                                               L"IID_Mt::EventBasedBlocker");
    // Auto event set before Run, so this member finishes at once while both manual events stay
    // unset.
    auto done = Create<Mt::EventBasedBlocker>(L"CID_Mt::AutoEventBasedBlocker",
                                              L"IID_Mt::EventBasedBlocker");
    auto alsoNever = Create<Mt::EventBasedBlocker>(L"CID_Mt::ManualEventBasedBlocker",
                                                   L"IID_Mt::EventBasedBlocker");
    done->Set();
    auto multi = Create<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker", L"IID_Mt::MultiBlocker");
    multi->Add(never.get());
    multi->Add(done.get());
    multi->Add(alsoNever.get());
    multi->Run();
    std::vector<FacePtr<Mt::Blocker>> finished;
    multi->GetFinished(&finished);
    ASSERT_EQ(finished.size(), 1u);
    // The cast makes both sides Mt::Blocker pointers for the comparison.
    EXPECT_EQ(finished[0].get(), static_cast<Mt::Blocker*>(done.get()));
  }
}

// Lives on the stack: Release only counts down and never deletes, so the test can read the counts
// afterwards.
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
  // While the registration lives, interrupting the thread calls this interrupter.
  FacePtr<BaseFace> registration = service->RegisterInterrupter(&interrupter);
  FacePtr<Mt::Thread> self = service->GetCurrentThread();
  // Calls the registered interrupter once and marks the thread interrupted.
  self->Interrupt();
  EXPECT_EQ(interrupter.interrupts, 1);
  EXPECT_TRUE(self->IsInterrupted());
  service->ClearInterruption();
  EXPECT_FALSE(self->IsInterrupted());
  registration.reset();
  // With the registration gone, an interruption no longer reaches the interrupter, so the count
  // stays at 1.
  self->Interrupt();
  EXPECT_EQ(interrupter.interrupts, 1);
  EXPECT_EQ(interrupter.count, 1);  // the registration let go of it
  // Cleared so that the interruption does not carry into whatever runs next on this thread.
  service->ClearInterruption();

  FacePtr<BaseFace> value = Create<BaseFace>(L"CID_Object::Manager", L"IID_BaseFace");
  // Properties are kept by name; setting an empty value removes one, so GetProperty then returns
  // nothing.
  service->SetProperty(L"TID_ModalLoopRecurseControl", value);
  EXPECT_EQ(service->GetProperty(L"TID_ModalLoopRecurseControl").get(), value.get());
  service->SetProperty(L"TID_ModalLoopRecurseControl", {});
  EXPECT_FALSE(service->GetProperty(L"TID_ModalLoopRecurseControl"));
}

TEST(WeakPtr, LocksWhileTheObjectLives) {
  auto event = Create<BaseFace>(L"CID_Mt::AutoEventBasedBlocker", L"IID_Mt::EventBasedBlocker");
  // Holds no reference: once the last FacePtr lets go, Lock returns an empty pointer.
  infzr2::WeakPtr weak(event.get());
  EXPECT_EQ(weak.Lock().get(), event.get());
  event.reset();
  EXPECT_FALSE(weak.Lock());
}

// A face of a test interface with a plain count.
template <class Interface>
class Counted : public Interface {
 public:
  // The count starts at 1 for the stack object itself; Release never deletes, so subclasses live
  // on the stack.
  bool AddRef() override {
    ++count;
    return true;
  }
  BaseFace* QueryFace(const wchar_t*) override { return AddRef() ? this : nullptr; }
  std::uint64_t GetIdentity() override { return reinterpret_cast<std::uintptr_t>(this); }
  void AttachWeakReference(WeakReference*) override {}
  void Release() override { --count; }
  void DetachWeakReference(WeakReference*) override {}

  std::atomic<int> count{1};
};

class EndListener final : public Counted<Mt::CurrentThread::Notification> {
 public:
  // Records the thread, the number of calls and the count at that moment, to show the property
  // still held it while telling.
  void OnThreadEnd() override {
    endedOn = std::this_thread::get_id();
    ++ends;
    countWhenTold = count.load();
  }
  std::thread::id endedOn;
  std::atomic<int> ends{0};
  int countWhenTold = 0;
};

class PropertySetter final : public Counted<Mt::Runnable> {
 public:
  // The listener is not owned; it must outlive the thread this runs on.
  explicit PropertySetter(EndListener* listener) : listener_(listener) {}
  void Prepare() override {}
  void Run() override {
    ranOn = std::this_thread::get_id();
    auto service = ThreadService();
    // Adds the reference that the FacePtr passed to SetProperty carries; the test expects the
    // count back at 1 once the thread has released it.
    listener_->AddRef();
    service->SetProperty(L"TID_ComSupport::Initializer", FacePtr<BaseFace>(listener_));
    // A property that is no notification is only released.
    service->SetProperty(L"TID_Other", Create<BaseFace>(L"CID_Object::Manager", L"IID_BaseFace"));
  }
  std::thread::id ranOn;

 private:
  EndListener* listener_;
};

TEST(CurrentThread, EndingThreadTellsItsNotificationPropertyOnItselfThenReleasesIt) {
  EndListener listener;
  PropertySetter runnable(&listener);
  auto service = ThreadService();
  // The runnable runs on a new thread, which sets its properties there.
  FacePtr<Mt::Thread> thread = service->StartThread(&runnable);
  // Returns once the thread has ended, so its end notification has already run.
  thread->GetEndBlocker()->Run();
  EXPECT_EQ(listener.ends, 1);
  EXPECT_EQ(listener.endedOn, runnable.ranOn);
  // The notification ran on the started thread, not on the one that waited.
  EXPECT_NE(listener.endedOn, std::this_thread::get_id());
  EXPECT_GT(listener.countWhenTold, 1);  // still held as the thread's property while told
  EXPECT_EQ(listener.count, 1);          // and let go afterwards
  thread->Stop(0);
  EXPECT_EQ(runnable.count, 1);
}

// The host's idle hook gets turns while the thread that set it waits for a message.
class IdleHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A popup window whose procedure answers 0 to every message; the tests post WM_USER to it to
    // wake the queue.
    window_ = win32::CreateWindowEx(0, "frame", "", win32::WS_POPUP, 0, 0, 10, 10, 0, 0);
    win32::SetWindowProc(
        window_,
        [](win32::HWND, win32::UINT, win32::WPARAM, win32::LPARAM) -> win32::LRESULT { return 0; });
    queue_ = Create<Gui::MessageQueue>(L"CID_Gui::MessageQueue", L"IID_Gui::MessageQueue");
  }
  void TearDown() override {
    // Cleared first, because hooks capture a test's locals by reference and must not run once the
    // test is over.
    infzr2::SetIdleHook({});
    win32::MSG message;
    while (queue_->FetchMessage(&message)) win32::DispatchMessage(message);
    win32::DestroyWindow(window_);
  }

  win32::HWND window_ = 0;
  FacePtr<Gui::MessageQueue> queue_;
};

TEST_F(IdleHookTest, TurnsUntilTheHookPostsAMessage) {
  int turns = 0;
  infzr2::SetIdleHook([&] {
    // The hook returns true, so turns continue while no message waits; the third turn posts, after
    // which Run returns with three turns taken.
    if (++turns == 3) win32::PostMessage(window_, win32::WM_USER, 0, 0);
    return true;
  });
  queue_->Run();
  EXPECT_EQ(turns, 3);
}

TEST_F(IdleHookTest, AnIdleHookWithNothingToDoSleepsUntilAMessageComes) {
  int turns = 0;
  infzr2::SetIdleHook([&] {
    ++turns;
    // Returning false lets the queue sleep until a message arrives instead of calling the hook
    // again.
    return false;
  });
  // How many threads wait before the queue goes to sleep.
  const int asleep = infzr2::WaitingThreadCount();
  std::thread poster([&] {
    // Posts once the queue sleeps after the hook's turn.
    while (infzr2::WaitingThreadCount() < asleep + 1) std::this_thread::yield();
    win32::PostMessage(window_, win32::WM_USER, 0, 0);
  });
  queue_->Run();
  poster.join();
  // One turn before the sleep and none after it.
  EXPECT_EQ(turns, 1);
}

// The loop of a thread that waits for another: the queue raced against the other thread's end.
TEST_F(IdleHookTest, TurnsGoOnUntilTheRacedMemberFinishes) {
  auto done = Create<Mt::EventBasedBlocker>(L"CID_Mt::ManualEventBasedBlocker",
                                            L"IID_Mt::EventBasedBlocker");
  std::atomic<int> turns{0};
  infzr2::SetIdleHook([&] {
    // The fifth turn sets the manual event, which ends the race.
    if (++turns == 5) done->Set();
    return true;
  });
  auto race = Create<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker", L"IID_Mt::MultiBlocker");
  // The queue races as one member; every turn it waits, it calls the hook on this thread.
  race->Add(queue_.get());
  race->Add(done.get());
  race->Run();
  std::vector<FacePtr<Mt::Blocker>> finished;
  race->GetFinished(&finished);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].get(), static_cast<Mt::Blocker*>(done.get()));
  // The queue may take another turn before the race sees the other member finish.
  EXPECT_GE(turns, 5);
}

TEST_F(IdleHookTest, OtherThreadsAndNestedWaitsGetNoTurn) {
  std::atomic<int> turns{0};
  infzr2::SetIdleHook([&] {
    // A wait inside the hook does not call it again.
    if (++turns == 1) {
      // Posted before the nested Run, so that the nested wait has a message to return on.
      win32::PostMessage(window_, win32::WM_USER, 0, 0);
      queue_->Run();
    }
    return true;
  });
  std::thread other([] {
    // The other thread posts to its own window before its Run, so that Run ends without waiting.
    win32::HWND own = win32::CreateWindowEx(0, "frame", "", win32::WS_POPUP, 0, 0, 10, 10, 0, 0);
    win32::PostMessage(own, win32::WM_USER, 0, 0);
    auto queue = Create<Gui::MessageQueue>(L"CID_Gui::MessageQueue", L"IID_Gui::MessageQueue");
    queue->Run();
    win32::DestroyWindow(own);
  });
  other.join();
  // The hook was set on the test thread, so the other thread's wait never calls it.
  EXPECT_EQ(turns, 0);
  // One turn in all, although the hook's own nested Run waits on this thread as well.
  queue_->Run();
  EXPECT_EQ(turns, 1);
}

}  // namespace
