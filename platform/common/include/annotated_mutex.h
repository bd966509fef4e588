// A mutex and its scope guard that Clang's thread-safety analysis knows (libstdc++'s std::mutex
// carries no capability attributes), so that GUARDED_BY and REQUIRES can name them.
#pragma once

#include <mutex>

#include "thread_annotations.h"

namespace optdesk {

class CAPABILITY("mutex") Mutex {
 public:
  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }
  bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

 private:
  std::mutex mutex_;
};

// Holds the mutex for a scope. std::condition_variable_any waits on the Mutex itself.
class SCOPED_CAPABILITY Lock {
 public:
  explicit Lock(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~Lock() RELEASE() { mutex_.unlock(); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace optdesk
