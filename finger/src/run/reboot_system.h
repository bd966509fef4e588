#pragma once
// Restarting (or powering off) the machine.
#include "win32/kernel.h"

namespace finger {

// On the NT family: enables the shutdown privilege of the process token and starts a planned
// shutdown for maintenance of an application, rebooting unless `powerOff`; elsewhere: exits
// Windows. Every failure raises the system error of its last-error code.
win32::BOOL RebootSystem(bool powerOff);

}  // namespace finger
