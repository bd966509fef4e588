/*
 * Keeps each thread's framework state and runs every framework wait on one mutex and one condition
 * variable. A started ThreadObject runs its runnable on a new std::thread that adopts a fresh
 * ThreadState. When the runnable finishes, the thread tells the thread properties that it is
 * ending, sets the shared `ended` flag under WaitMutex() and wakes every waiter, which is what
 * releases an EndBlocker. Interrupt sets the state's flag under the same mutex and wakes every
 * wait, so a WaitUntil of that thread stops. Registered interrupters are called after the mutex is
 * released.
 */
#include "threads.h"

#include <algorithm>
#include <condition_variable>
#include <thread>

#include "face_impl.h"
#include "infzr2/error.h"

namespace infzr2::detail {
namespace {

// One condition shared by every wait, so notify_all wakes every waiting thread and each one checks
// its own predicate again.
std::condition_variable& WaitCondition() {
  static std::condition_variable condition;
  return condition;
}

// Made lazily by CurrentThreadState, or set by AdoptThreadState on threads the framework starts.
thread_local std::shared_ptr<ThreadState> currentState;

// Finishes when the thread it watches has ended.
class EndBlocker final : public Implementation<Mt::Blocker> {
 public:
  explicit EndBlocker(std::shared_ptr<bool> ended) : ended_(std::move(ended)) {}
  void Run() override {
    // WaitUntil checks `*ended_` with WaitMutex() held, which is the lock that guards it; the
    // waiting thread's own interruption also ends the wait early.
    WaitUntil([&] { return *ended_; });
  }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_Mt::Blocker"; }
  std::shared_ptr<bool> ended_;  // guarded by WaitMutex()
};

class ThreadObject final : public Implementation<Mt::Thread> {
 public:
  explicit ThreadObject(std::shared_ptr<ThreadState> state)
      : state_(std::move(state)), ended_(std::make_shared<bool>(false)) {}

  // Runs `runnable` on a new thread that shares this object's state.
  void Start(FacePtr<Mt::Runnable> runnable) {
    // The lambda holds its own references because Stop may detach the thread, which then outlives
    // this object.
    std::shared_ptr<ThreadState> state = state_;
    std::shared_ptr<bool> ended = ended_;
    thread_ = std::thread([state, ended, runnable = std::move(runnable)]() mutable {
      // Before Run, so that CurrentThreadState on the new thread returns the state that Interrupt
      // and IsInterrupted of this object use.
      AdoptThreadState(state);
      try {
        runnable->Run();
      } catch (...) {
        // A runnable's failure, of whatever kind, ends its thread and never the process; whoever
        // waits learns it from its own state.
      }
      // Dropped before the end notifications and the `ended` flag, so whoever the end blocker
      // wakes no longer shares the runnable with this thread.
      runnable.reset();
      EndFrameworkThread();
      // Setting the flag under the mutex that waiters check it under keeps a waiter from missing
      // this wake-up.
      std::lock_guard lock(WaitMutex());
      *ended = true;
      WakeWaiters();
    });
  }

  bool IsInterrupted() override { return detail::IsInterrupted(state_); }
  void Interrupt() override { detail::Interrupt(state_); }
  // Each call makes a new blocker that shares `ended_`, so it still works after this object is
  // gone.
  FacePtr<Mt::Blocker> GetEndBlocker() override { return Make<EndBlocker, Mt::Blocker>(ended_); }
  // A second call does nothing, because the thread is no longer joinable. When the last reference
  // is released on the thread itself, joining would wait forever, so the thread is detached
  // instead.
  void Stop(int /*reserved*/) override {
    if (!thread_.joinable()) return;
    detail::Interrupt(state_);
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }

 private:
  // Releasing the last reference interrupts the thread and waits for it to end, unless the release
  // happens on that thread.
  ~ThreadObject() override { Stop(0); }
  const wchar_t* InterfaceId() const override { return L"IID_Mt::Thread"; }

  std::shared_ptr<ThreadState> state_;
  std::shared_ptr<bool> ended_;
  std::thread thread_;
};

// Keeps an interrupter registered until released.
class Registration final : public Implementation<BaseFace> {
 public:
  Registration(std::shared_ptr<ThreadState> state, Mt::CurrentThread::Interrupter* interrupter)
      : state_(std::move(state)), interrupter_(interrupter) {
    std::lock_guard lock(WaitMutex());
    state_->interrupters.push_back(interrupter_.get());
  }

 private:
  ~Registration() override {
    std::lock_guard lock(WaitMutex());
    auto& list = state_->interrupters;
    list.erase(std::find(list.begin(), list.end(), interrupter_.get()));
  }
  const wchar_t* InterfaceId() const override { return L"IID_BaseFace"; }

  std::shared_ptr<ThreadState> state_;
  FacePtr<Mt::CurrentThread::Interrupter> interrupter_;
};

class CurrentThreadService final : public Implementation<Mt::CurrentThreadService> {
 public:
  FacePtr<Mt::Thread> GetCurrentThread() override {
    // Each call makes a new object around the same state. Its thread_ never starts, so its Stop
    // and destructor return at once, while Interrupt still reaches the current thread.
    return Make<ThreadObject, Mt::Thread>(CurrentThreadState());
  }

  FacePtr<Mt::Thread> StartThread(Mt::Runnable* runnable) override {
    // An AddRef of false means the runnable is already dying. The reference it takes is the one
    // handed to FacePtr below.
    if (runnable == nullptr || !runnable->AddRef()) {
      throw InternalError(L"starting a thread without a runnable", L"infzr2", {});
    }
    // The new thread gets a fresh state, not the caller's, so interrupting the caller does not
    // reach it.
    auto* thread = new ThreadObject(std::make_shared<ThreadState>());
    FacePtr<Mt::Thread> answer(thread);
    thread->Start(FacePtr<Mt::Runnable>(runnable));
    return answer;
  }

  FacePtr<BaseFace> RegisterInterrupter(Mt::CurrentThread::Interrupter* interrupter) override {
    return detail::RegisterInterrupter(interrupter);
  }

  void ClearInterruption() override { detail::ClearInterruption(CurrentThreadState()); }

  void SetProperty(const BaseString& name, FacePtr<BaseFace> value) override {
    // Only the owning thread touches its properties, so no lock is taken.
    auto& properties = CurrentThreadState()->properties;
    if (value) {
      // A null value removes the property.
      properties[name] = std::move(value);
    } else {
      properties.erase(name);
    }
  }

  FacePtr<BaseFace> GetProperty(const BaseString& name) override {
    auto& properties = CurrentThreadState()->properties;
    auto it = properties.find(name);
    return it == properties.end() ? FacePtr<BaseFace>() : it->second;
  }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_Mt::CurrentThread"; }
};

}  // namespace

std::mutex& WaitMutex() {
  static std::mutex mutex;
  return mutex;
}

void WakeWaiters() { WaitCondition().notify_all(); }

std::shared_ptr<ThreadState> CurrentThreadState() {
  // Threads the framework did not start get their state on first use.
  if (!currentState) currentState = std::make_shared<ThreadState>();
  return currentState;
}

void AdoptThreadState(std::shared_ptr<ThreadState> state) { currentState = std::move(state); }

void Interrupt(const std::shared_ptr<ThreadState>& state) {
  // Interrupters are AddRef'd under the lock and called after it is released, so an interrupter
  // can take WaitMutex() itself or unregister. Interrupters whose AddRef fails are skipped.
  std::vector<FacePtr<Mt::CurrentThread::Interrupter>> toCall;
  {
    std::lock_guard lock(WaitMutex());
    state->interrupted = true;
    for (auto* interrupter : state->interrupters) {
      if (interrupter->AddRef()) toCall.emplace_back(interrupter);
    }
    WakeWaiters();
  }
  for (auto& interrupter : toCall) interrupter->Interrupt();
}

bool IsInterrupted(const std::shared_ptr<ThreadState>& state) {
  std::lock_guard lock(WaitMutex());
  return state->interrupted;
}

void ClearInterruption(const std::shared_ptr<ThreadState>& state) {
  std::lock_guard lock(WaitMutex());
  state->interrupted = false;
}

namespace {

// Read by WaitingThreadCount.
int waitingThreads = 0;  // guarded by WaitMutex()

// Counts the thread as waiting while it sleeps in a framework wait.
class Asleep {
 public:
  // Only ever built with WaitMutex() held, which guards the count.
  Asleep() { ++waitingThreads; }
  ~Asleep() { --waitingThreads; }
  Asleep(const Asleep&) = delete;
  Asleep& operator=(const Asleep&) = delete;
};

}  // namespace

bool WaitUntil(const std::function<bool()>& done) {
  std::shared_ptr<ThreadState> self = CurrentThreadState();
  std::unique_lock lock(WaitMutex());
  Asleep asleep;
  // The interruption flag stays set, so every later wait returns at once until ClearInterruption.
  // An interrupted wait answers false unless `done` also holds.
  WaitCondition().wait(lock, [&] { return done() || self->interrupted; });
  return done();
}

bool WaitUntilFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  std::shared_ptr<ThreadState> self = CurrentThreadState();
  std::unique_lock lock(WaitMutex());
  Asleep asleep;
  // After the timeout it likewise answers whatever `done` says at that moment.
  WaitCondition().wait_for(lock, timeout, [&] { return done() || self->interrupted; });
  return done();
}

void EndFrameworkThread() {
  std::shared_ptr<ThreadState> self = CurrentThreadState();
  std::vector<FacePtr<Mt::CurrentThread::Notification>> listeners;
  // Listeners are collected first and called afterwards, so a listener cannot disturb this loop.
  for (auto& [name, value] : self->properties) {
    auto listener = QueryAs<Mt::CurrentThread::Notification>(
        value.get(), L"IID_Mt::CurrentThread::Notification");
    if (listener) listeners.push_back(std::move(listener));
  }
  for (auto& listener : listeners) {
    try {
      listener->OnThreadEnd();
    } catch (...) {
      // One listener's failure must not keep the others from hearing the end.
    }
  }
  listeners.clear();
  // Taken out first: a property's destructor may look at the properties again.
  std::map<BaseString, FacePtr<BaseFace>> properties;
  // The properties are released when `properties` goes out of scope, by which time
  // self->properties is already empty.
  properties.swap(self->properties);
}

void WaitRegardless(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done) {
  Asleep asleep;
  // Only `done` ends this wait; the caller must already hold the lock.
  WaitCondition().wait(lock, done);
}

int WaitingThreadCount() {
  std::lock_guard lock(WaitMutex());
  return waitingThreads;
}

FacePtr<BaseFace> RegisterInterrupter(Mt::CurrentThread::Interrupter* interrupter) {
  // A null or dying interrupter gives an empty answer and nothing is registered; otherwise the
  // reference taken here is owned by the Registration.
  if (interrupter == nullptr || !interrupter->AddRef()) return {};
  return Make<Registration>(CurrentThreadState(), interrupter);
}

FacePtr<BaseFace> CreateCurrentThreadService() { return Make<CurrentThreadService>(); }

}  // namespace infzr2::detail
