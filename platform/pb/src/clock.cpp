#include "pb/clock.h"

#include <ctime>
#include <mutex>

namespace pb {
namespace {
std::mutex mutex;
std::optional<DateTime> fixed_now;
}  // namespace

DateTime now() {
  {
    std::lock_guard lock(mutex);
    if (fixed_now) return *fixed_now;
  }
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void set_fixed_now(std::optional<DateTime> fixed) {
  std::lock_guard lock(mutex);
  fixed_now = fixed;
}

}  // namespace pb
