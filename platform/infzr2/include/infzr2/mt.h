#pragma once
// Threads, interruption and blockers: things a thread can wait for, alone or raced together.
#include <vector>

#include "infzr2/base.h"

namespace Mt {

class Blocker : public BaseFace {
 public:
  // Returns when the awaited thing has happened or the running thread is interrupted.
  virtual void Run() = 0;

 protected:
  ~Blocker() = default;
};

class MultiBlocker : public Blocker {
 public:
  virtual void Add(Blocker* member) = 0;
  // Members that had finished by themselves when Run returned.
  virtual void GetFinished(std::vector<FacePtr<Blocker>>* out) = 0;

 protected:
  ~MultiBlocker() = default;
};

class EventBasedBlocker : public Blocker {
 public:
  virtual void Set() = 0;
  // Run under the name the module's code uses.
  virtual void Wait() = 0;

 protected:
  ~EventBasedBlocker() = default;
};

class Runnable : public BaseFace {
 public:
  virtual void Prepare() = 0;
  virtual void Run() = 0;

 protected:
  ~Runnable() = default;
};

class Thread : public BaseFace {
 public:
  virtual bool IsInterrupted() = 0;
  virtual void Interrupt() = 0;
  virtual FacePtr<Blocker> GetEndBlocker() = 0;
  // Interrupts the thread and waits for its end.
  virtual void Stop(int reserved) = 0;

 protected:
  ~Thread() = default;
};

namespace CurrentThread {
class Interrupter : public BaseFace {
 public:
  // Called on the interrupting thread.
  virtual void Interrupt() = 0;

 protected:
  ~Interrupter() = default;
};

// "IID_Mt::CurrentThread::Notification": a thread property (CurrentThreadService::SetProperty)
// that answers this face hears the end of its thread. The framework calls it on the ending thread
// itself, after the thread's work and before the thread's properties are released, for the
// threads it runs: those of StartThread, a multi-blocker's member threads and the threads that
// serve a local endpoint's client.
class Notification : public BaseFace {
 public:
  virtual void OnThreadEnd() = 0;

 protected:
  ~Notification() = default;
};
}  // namespace CurrentThread

class CurrentThreadService : public BaseFace {
 public:
  virtual FacePtr<Thread> GetCurrentThread() = 0;
  virtual FacePtr<Thread> StartThread(Runnable* runnable) = 0;
  // The interrupter stays registered while the answered registration is held.
  virtual FacePtr<BaseFace> RegisterInterrupter(CurrentThread::Interrupter* interrupter) = 0;
  virtual void ClearInterruption() = 0;
  // An empty value removes the property.
  virtual void SetProperty(const BaseString& name, FacePtr<BaseFace> value) = 0;
  virtual FacePtr<BaseFace> GetProperty(const BaseString& name) = 0;

 protected:
  ~CurrentThreadService() = default;
};

}  // namespace Mt

namespace Win32 {

// Finishes when the Windows session changes.
class SessionChangeBlocker : public Mt::Blocker {
 protected:
  ~SessionChangeBlocker() = default;
};

}  // namespace Win32
