#pragma once
// The session of this process, as the suite's names carry it.
#include "win32/kernel.h"

namespace SystemVista {

// "ProcessIdToSessionId" of the run-time loaded "Kernel32.dll"; 0 when the entry is missing or
// cannot read it.
win32::DWORD CurrentSessionId();

}  // namespace SystemVista
