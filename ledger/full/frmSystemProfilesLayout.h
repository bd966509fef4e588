#pragma once
// The design-time layout of the system-parameters dialog beyond the bound controls: the captions
// of the bound check boxes and options, the labels and frames, the read-only calendar tab, the
// grid of period start dates and the hidden delete menu.
namespace ledger {

class frmSystemProfiles;

void BuildLayout(frmSystemProfiles& form);

}  // namespace ledger
