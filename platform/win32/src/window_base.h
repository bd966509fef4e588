#pragma once
// The first window handle of this process. A local server's process gets a range of its own from
// its starter, so that a handle another process passes it is never taken for one of its own
// windows.
#include <cstdint>
#include <cstdlib>

namespace win32::detail {

inline constexpr const char* kWindowBaseVariable = "OPTDESK_WINDOW_BASE";

inline std::uint32_t WindowHandleBase() {
  const char* env = std::getenv(kWindowBaseVariable);
  return env != nullptr && *env != '\0' ? static_cast<std::uint32_t>(std::strtoul(env, nullptr, 0))
                                        : 0x10010;
}

}  // namespace win32::detail
