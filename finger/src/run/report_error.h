#pragma once
// ReportError: how the module shows an Error to the user.
#include <cstdint>

#include "infzr2/error.h"

namespace finger {

// Silent for an error without layers or one that carries 0xE7210002 (a taken tray lock, a declined
// elevation); otherwise the suite's error box over `parentWindow`, and when that cannot be shown,
// an exclamation box with the error's text, through the suite and then the platform.
void ReportError(const Error& error, std::uint32_t parentWindow);

}  // namespace finger
