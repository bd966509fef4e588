#pragma once
// Per-thread state of the framework: interruption, interrupters and thread properties. Every wait
// of the framework goes through WaitUntil so that an interruption ends it.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "infzr2/mt.h"

namespace infzr2::detail {

struct ThreadState {
  bool interrupted = false;  // guarded by WaitMutex()
  std::vector<Mt::CurrentThread::Interrupter*> interrupters;
  std::map<BaseString, FacePtr<BaseFace>> properties;  // only touched by the thread itself
};

// The one mutex behind every framework wait, and its wake-up.
std::mutex& WaitMutex();
void WakeWaiters();

std::shared_ptr<ThreadState> CurrentThreadState();
// Makes `state` the current thread's state (threads the framework starts share it with others).
void AdoptThreadState(std::shared_ptr<ThreadState> state);

void Interrupt(const std::shared_ptr<ThreadState>& state);
bool IsInterrupted(const std::shared_ptr<ThreadState>& state);
void ClearInterruption(const std::shared_ptr<ThreadState>& state);

// Waits until `done` holds (checked under WaitMutex()) or the current thread is interrupted;
// answers whether `done` held.
bool WaitUntil(const std::function<bool()>& done);
// The same, for at most `timeout`.
bool WaitUntilFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Waits on WaitMutex(), held by `lock`, until `done` holds, whatever the thread's interruption.
void WaitRegardless(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done);

// Threads waiting in one of the waits above right now.
int WaitingThreadCount();

// The end of a thread the framework runs, on that thread: tells each thread property that answers
// "IID_Mt::CurrentThread::Notification", then releases the properties.
void EndFrameworkThread();

// Keeps `interrupter` registered for the current thread while the answer is held.
FacePtr<BaseFace> RegisterInterrupter(Mt::CurrentThread::Interrupter* interrupter);

FacePtr<BaseFace> CreateCurrentThreadService();

}  // namespace infzr2::detail
