#include "blockers.h"

#include <optional>
#include <thread>

#include "face_impl.h"
#include "infzr2/error.h"
#include "infzr2/gui.h"
#include "threads.h"

namespace infzr2::detail {
namespace {

std::uint64_t sessionGeneration = 0;  // guarded by WaitMutex()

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
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < members_.size(); ++i) {
      slots_[i].state = std::make_shared<ThreadState>();
      threads.emplace_back([this, i] {
        AdoptThreadState(slots_[i].state);
        RunMember(i);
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
  std::vector<std::size_t> endOrder_;          // likewise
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

// Finishes at the first session change after it started running.
class SessionChangeBlocker final : public Implementation<Win32::SessionChangeBlocker> {
 public:
  void Run() override {
    std::uint64_t start;
    {
      std::lock_guard lock(WaitMutex());
      start = sessionGeneration;
    }
    WaitUntil([&] { return sessionGeneration != start; });
  }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_Win32::SessionChangeBlocker"; }
};

// Finishes when a message waits for the thread that runs it.
class MessageQueue final : public Implementation<Gui::MessageQueue> {
 public:
  void Run() override {
    WaitUntil([] { return win32::HasMessageWaiting() != win32::FALSE; });
  }
  bool FetchMessage(win32::MSG* message) override { return message != nullptr && win32::PeekMessage(message); }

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
  std::lock_guard lock(WaitMutex());
  ++sessionGeneration;
  WakeWaiters();
}

}  // namespace infzr2::detail
