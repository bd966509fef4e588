#pragma once
// The older build's dialog layout: its size, the tabs' labels and frames, every place.
namespace com {
class Form;
}

namespace ledger::older {

// Sizes the dialog, makes its labels and frames and places every control. Runs once the bound
// controls, the calendar, the interest page and the buttons are made.
void PlaceControls(com::Form& form);

}  // namespace ledger::older
