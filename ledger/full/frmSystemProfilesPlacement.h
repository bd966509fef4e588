#pragma once
// Where the controls of the system-parameters dialog outside the settlement-centre tab sit, in
// twips: on the form, in a frame, or on a tab of one of its tab controls. Runs once every
// control is made.
namespace ledger {

class frmSystemProfiles;

// Sets their containers and rects (and makes the frames without border that keep option groups
// of one frame apart).
void PlaceControls(frmSystemProfiles& form);

}  // namespace ledger
