#include "blockers.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "face_impl.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/gui.h"
#include "threads.h"

namespace infzr2::detail {
namespace {

// A session change is delivered once every session-change blocker that was waiting has returned
// and, where a multi-blocker ran it, that multi-blocker has interrupted the other members. Until
// then the change is still on its way, and whoever announced it waits.
struct SessionWaiter {
  bool changed = false;  // guarded by WaitMutex()
};
std::vector<SessionWaiter*> sessionWaiters;  // guarded by WaitMutex()
int undelivered = 0;                         // guarded by WaitMutex()
// Set while a multi-blocker runs a member on this thread: the member's finish is passed on by
// the multi-blocker, not by the member itself.
thread_local bool runByMultiBlocker = false;
thread_local int owedDeliveries = 0;

// Under WaitMutex().
void Delivered(int count) {
  undelivered -= count;
  WakeWaiters();
}

// Marks a member's run on this thread and, at the end of the scope, passes on the session change
// that ended it, once the multi-blocker has done its part.
class MemberRun {
 public:
  MemberRun()
      : outer_(std::exchange(runByMultiBlocker, true)),
        outerOwed_(std::exchange(owedDeliveries, 0)) {}
  ~MemberRun() {
    if (owedDeliveries != 0) {
      std::lock_guard lock(WaitMutex());
      Delivered(owedDeliveries);
    }
    runByMultiBlocker = outer_;
    owedDeliveries = outerOwed_;
  }
  MemberRun(const MemberRun&) = delete;
  MemberRun& operator=(const MemberRun&) = delete;

 private:
  bool outer_;
  int outerOwed_;
};

// Runs the first member on the calling thread and the others on threads of their own. The first
// member to finish interrupts the rest; Run returns once every member has returned.
class MultiBlocker final : public Implementation<Mt::MultiBlocker> {
 public:
  void Add(Mt::Blocker* member) override {
    if (member != nullptr && member->AddRef()) members_.emplace_back(member);
  }

  void Run() override {
    finished_.clear();
    if (members_.empty()) return;
    slots_.assign(members_.size(), Slot{});
    firstToFinish_.reset();
    slots_[0].state = CurrentThreadState();
    // Every member's state exists before any member runs: the first to finish interrupts all.
    for (std::size_t i = 1; i < members_.size(); ++i)
      slots_[i].state = std::make_shared<ThreadState>();
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < members_.size(); ++i) {
      threads.emplace_back([this, i] {
        AdoptThreadState(slots_[i].state);
        RunMember(i);
        EndFrameworkThread();
      });
    }
    RunMember(0);
    for (std::thread& thread : threads) thread.join();

    if (firstToFinish_ && *firstToFinish_ != 0) ClearInterruption(slots_[0].state);
    if (firstToFinish_) finished_.push_back(members_[*firstToFinish_]);
    std::optional<Error> error;
    for (std::size_t i : endOrder_) {
      if (slots_[i].error) {
        error = slots_[i].error;
        break;
      }
    }
    endOrder_.clear();
    slots_.clear();
    if (error) throw *error;
  }

  void GetFinished(std::vector<FacePtr<Mt::Blocker>>* out) override {
    if (out != nullptr) *out = finished_;
  }

 private:
  struct Slot {
    std::shared_ptr<ThreadState> state;
    std::optional<Error> error;
  };

  const wchar_t* InterfaceId() const override { return L"IID_Mt::MultiBlocker"; }

  void RunMember(std::size_t index) {
    MemberRun run;
    try {
      members_[index]->Run();
    } catch (const Error& error) {
      slots_[index].error = error;
    }
    std::vector<std::shared_ptr<ThreadState>> others;
    {
      std::lock_guard lock(WaitMutex());
      endOrder_.push_back(index);
      if (firstToFinish_) return;
      firstToFinish_ = index;
      for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (i != index) others.push_back(slots_[i].state);
      }
    }
    for (auto& state : others) Interrupt(state);
  }

  std::vector<FacePtr<Mt::Blocker>> members_;
  std::vector<FacePtr<Mt::Blocker>> finished_;
  std::vector<Slot> slots_;
  std::optional<std::size_t> firstToFinish_;  // guarded by WaitMutex() while members run
  std::vector<std::size_t> endOrder_;         // likewise
};

class EventBlocker final : public Implementation<Mt::EventBasedBlocker> {
 public:
  explicit EventBlocker(bool autoReset) : autoReset_(autoReset) {}

  void Set() override {
    std::lock_guard lock(WaitMutex());
    set_ = true;
    WakeWaiters();
  }
  void Wait() override { Run(); }
  void Run() override {
    if (WaitUntil([&] { return set_; }) && autoReset_) {
      std::lock_guard lock(WaitMutex());
      set_ = false;
    }
  }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_Mt::EventBasedBlocker"; }
  bool autoReset_;
  bool set_ = false;  // guarded by WaitMutex()
};

// Finishes at the first session change after it was made, so that a change right after a
// multi-blocker started it is not lost while its thread is still on the way to waiting.
class SessionChangeBlocker final : public Implementation<Win32::SessionChangeBlocker> {
 public:
  SessionChangeBlocker() {
    std::lock_guard lock(WaitMutex());
    sessionWaiters.push_back(&waiter_);
  }

  void Run() override {
    WaitUntil([&] { return waiter_.changed; });
    std::lock_guard lock(WaitMutex());
    std::erase(sessionWaiters, &waiter_);
    if (!waiter_.changed || delivered_) return;
    delivered_ = true;
    if (runByMultiBlocker) {
      ++owedDeliveries;
    } else {
      Delivered(1);
    }
  }

 private:
  // A change that reached a blocker nobody ran is passed on when it goes.
  ~SessionChangeBlocker() override {
    std::lock_guard lock(WaitMutex());
    std::erase(sessionWaiters, &waiter_);
    if (waiter_.changed && !delivered_) Delivered(1);
  }
  const wchar_t* InterfaceId() const override { return L"IID_Win32::SessionChangeBlocker"; }

  SessionWaiter waiter_;
  bool delivered_ = false;  // guarded by WaitMutex()
};

std::mutex idleHookMutex;
IdleHook idleHook;               // guarded by idleHookMutex
std::thread::id idleHookThread;  // likewise
thread_local bool inIdleHook = false;

// The host's hook when this thread set it and is not already inside it.
IdleHook IdleHookHere() {
  if (inIdleHook) return {};
  std::lock_guard lock(idleHookMutex);
  return idleHookThread == std::this_thread::get_id() ? idleHook : IdleHook();
}

// Finishes when a message waits for the thread that runs it.
class MessageQueue final : public Implementation<Gui::MessageQueue> {
 public:
  void Run() override {
    auto waiting = [] { return win32::HasMessageWaiting() != win32::FALSE; };
    std::shared_ptr<ThreadState> self = CurrentThreadState();
    for (;;) {
      IdleHook hook = IdleHookHere();
      if (!hook) {
        WaitUntil(waiting);
        return;
      }
      if (waiting()) return;
      // An interrupted thread's wait ends at once, but the hook has its turn first: a host that
      // drives the run from it must get the chance to end what keeps the thread waiting, or the
      // thread's loop would spin without it ever running.
      bool again = false;
      inIdleHook = true;
      try {
        again = hook();
      } catch (...) {
        inIdleHook = false;
        throw;
      }
      inIdleHook = false;
      if (IsInterrupted(self)) return;
      if (!again) {
        WaitUntil(waiting);
        return;
      }
      if (WaitUntilFor(waiting, std::chrono::milliseconds(10)) || IsInterrupted(self)) return;
    }
  }
  bool FetchMessage(win32::MSG* message) override {
    return message != nullptr && win32::PeekMessage(message);
  }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_Gui::MessageQueue"; }
};

}  // namespace

FacePtr<BaseFace> CreateMessageQueue() {
  // A message queued for any thread wakes the framework's waits, which look again.
  static const bool hooked = [] {
    win32::SetMessageArrivedHook([] {
      { std::lock_guard lock(WaitMutex()); }
      WakeWaiters();
    });
    return true;
  }();
  (void)hooked;
  return Make<MessageQueue>();
}

FacePtr<BaseFace> CreateMultiBlocker() { return Make<MultiBlocker>(); }
FacePtr<BaseFace> CreateEventBlocker(bool autoReset) { return Make<EventBlocker>(autoReset); }
FacePtr<BaseFace> CreateSessionChangeBlocker() { return Make<SessionChangeBlocker>(); }

void SignalSessionChange() {
  std::unique_lock lock(WaitMutex());
  for (SessionWaiter* waiter : sessionWaiters) waiter->changed = true;
  undelivered += static_cast<int>(sessionWaiters.size());
  sessionWaiters.clear();
  WakeWaiters();
  WaitRegardless(lock, [] { return undelivered == 0; });
}

}  // namespace infzr2::detail

namespace infzr2 {

void SetIdleHook(IdleHook hook) {
  std::lock_guard lock(detail::idleHookMutex);
  detail::idleHook = std::move(hook);
  detail::idleHookThread = std::this_thread::get_id();
}

}  // namespace infzr2
