#pragma once
// The host's `adjust ...` command: seeds the suite's adjusting-period store and chooses how an
// adjusting-period operation fails.
#include "hostscript/command_table.h"

namespace ledgerhost {

extern const char* const kAdjustArguments;
// Throws ScriptError for a sub-command or argument it does not take.
void AdjustSeed(const hostscript::Args& args);

}  // namespace ledgerhost
