#pragma once
// The module's own error codes and the errors made from the system's last-error codes.
#include <cstdint>

#include "infzr2/error.h"
#include "win32/kernel.h"

namespace finger {

inline constexpr std::uint32_t kTrayLockTaken =
    0xE7210002;  // also: elevation declined; never shown
inline constexpr std::uint32_t kModalRunInterrupted = 0xE7210003;

// An Error of one layer: the code and the system's text for it, flagged as a system error.
Error SystemError(win32::DWORD code);

// The exception being handled as an error of the run: the framework's Error as it is, anything
// else an internal error of `tag` that names it. Called only inside a catch block, at a thread's or
// a handler's boundary, so that nothing but an Error ever leaves one.
Error CurrentExceptionAsError(const wchar_t* tag);

}  // namespace finger
