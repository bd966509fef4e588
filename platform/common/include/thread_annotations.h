// Clang's thread-safety capability attributes, so that the compiler refuses a member read or
// written without the lock that guards it (-Wthread-safety). Other compilers see nothing.
//
//   class Table {
//     Mutex lock_;
//     std::map<int, Window*> windows_ GUARDED_BY(lock_);
//     void erase_locked(int id) REQUIRES(lock_);
//   };
//
// A mutex type takes CAPABILITY("mutex") and its lock and unlock ACQUIRE() and RELEASE(); a
// guard object takes SCOPED_CAPABILITY. std::mutex is not annotated by libstdc++.
#pragma once

#if defined(__clang__)
#define OPTDESK_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define OPTDESK_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) OPTDESK_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY OPTDESK_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) OPTDESK_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) OPTDESK_THREAD_ANNOTATION(pt_guarded_by(x))
#define ACQUIRED_BEFORE(...) OPTDESK_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define ACQUIRED_AFTER(...) OPTDESK_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define REQUIRES(...) OPTDESK_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define REQUIRES_SHARED(...) OPTDESK_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define ACQUIRE(...) OPTDESK_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ACQUIRE_SHARED(...) OPTDESK_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define RELEASE(...) OPTDESK_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define RELEASE_SHARED(...) OPTDESK_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
#define RELEASE_GENERIC(...) OPTDESK_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) OPTDESK_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define TRY_ACQUIRE_SHARED(...) \
  OPTDESK_THREAD_ANNOTATION(try_acquire_shared_capability(__VA_ARGS__))
#define EXCLUDES(...) OPTDESK_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) OPTDESK_THREAD_ANNOTATION(assert_capability(x))
#define ASSERT_SHARED_CAPABILITY(x) OPTDESK_THREAD_ANNOTATION(assert_shared_capability(x))
#define RETURN_CAPABILITY(x) OPTDESK_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS OPTDESK_THREAD_ANNOTATION(no_thread_safety_analysis)
