/*
 * Gives the current local time as a DateTime unless a fixed time has been set, in which case that
 * time is returned instead; a mutex guards the fixed value across threads.
 */
#include "pb/clock.h"

#include <ctime>
#include <mutex>

namespace pb {
namespace {
std::mutex mutex;
std::optional<DateTime> fixed;
}  // namespace

DateTime now() {
  {
    std::lock_guard lock(mutex);
    if (fixed) return *fixed;
  }
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void set_fixed_now(std::optional<DateTime> value) {
  std::lock_guard lock(mutex);
  fixed = value;
}

std::optional<DateTime> fixed_now() {
  std::lock_guard lock(mutex);
  return fixed;
}

}  // namespace pb
