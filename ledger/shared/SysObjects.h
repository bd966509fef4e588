#pragma once
// The cached general-ledger objects: alive until ResetObjects or the library unloads.
#include "com/variant.h"

namespace ledger::SysObjects {

com::Variant GetGLData();
com::Variant GetSystemProfileObject();
com::Variant GetGLView();
// Drops all three, so that the next use reads fresh data.
void ResetObjects();

}  // namespace ledger::SysObjects
