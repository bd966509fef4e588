#pragma once
// Design-time placement of a form's controls from a table: what each row creates (or finds among
// the bound controls), its caption, the frame or tab page holding it and its rect in twips.
#include <span>
#include <string>

#include "com/forms/form.h"

namespace ledger {

struct Placement {
  enum class Kind {
    Bound,       // made by the binding table; only its caption and place are set here
    Label,       // a label that sizes itself to its caption
    Frame,       // a bordered frame with its caption
    Borderless,  // a frame without border that only separates option groups
    Button,      // a look-up picture button
  };
  Kind kind;
  const char* name;
  const char* caption;  // nullptr: none (bound boxes keep their text)
  const char* container;
  int x, y, width, height;  // width 0: as wide as the caption needs
};

// Twips that a caption of check box or option needs: the box, the text in the 9 point face, a
// margin.
int CaptionWidth(const std::string& caption);

// Makes or finds each row's control, sets its caption, container and rect.
void Place(com::Form& form, std::span<const Placement> rows);

}  // namespace ledger
