#include "WaitCursor.h"

#include "Publics.h"

namespace ledger {

WaitCursor::WaitCursor() { Publics::BeginWait(); }

// Balanced by construction, so EndWait cannot find the counter at 0 here.
WaitCursor::~WaitCursor() { Publics::EndWait(); }

}  // namespace ledger
