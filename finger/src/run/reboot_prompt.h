#pragma once
// The question whether to reboot now, asked after the sheet when a plug-in needs a reboot.
#include <cstdint>

#include "nls/language.h"

namespace finger {

// A statement, a line break, an empty line and the question; Italian has CR LF LF between them.
extern const LocalizedText kRebootPromptText[];

// Asks over `parentWindow` in the suite's language, with the common dialogs or, when they cannot
// ask, the platform's box; Yes reboots. A reboot the system refuses raises its error.
void ShowRebootPrompt(std::uint32_t parentWindow);

}  // namespace finger
