#pragma once
// The accounting-period tab's controls, the same in both builds: the calendar's read-only boxes,
// the natural-year box and the period grid.
namespace com {
class Form;
}

namespace ledger {

void AddCalendar(com::Form& form);

}  // namespace ledger
