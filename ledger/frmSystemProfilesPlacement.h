#pragma once
// Where the controls of the system-parameters dialog sit, in twips: on the form, in a frame, or
// on a tab of one of its tab controls.
namespace ledger {

class frmSystemProfiles;

// Places every control the dialog has; a control this build lacks is passed over.
void PlaceControls(frmSystemProfiles& form);

}  // namespace ledger
