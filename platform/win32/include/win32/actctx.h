#pragma once
// Activation contexts. The stand-in has one visual style, so activating a context changes
// nothing; the calls keep their shape so that the module's code reads as it would on the platform.
#include <cstdint>

#include "win32/kernel.h"

namespace win32 {

using HANDLE = void*;
using ULONG_PTR = std::uintptr_t;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

struct ACTCTX {
  const char* lpSource = nullptr;
  const char* lpResourceName = nullptr;
};

HANDLE CreateActCtx(const ACTCTX& context);
void ReleaseActCtx(HANDLE context);
BOOL ActivateActCtx(HANDLE context, ULONG_PTR* cookie);
BOOL DeactivateActCtx(DWORD flags, ULONG_PTR cookie);

}  // namespace win32
