#pragma once
// What differs between the two builds of this library. Both link the same modules; each links
// exactly one definition of ThisEdition() (full/ or older/), so no module tests a build flag.
#include <string>
#include <vector>

#include "com/registration.h"

namespace ledger {

struct Edition {
  // Type-library version written for the class and the library ("1.1", "1.0").
  std::string type_library_version;
  // The interfaces the class answers and registers, its own first.
  std::vector<com::InterfaceRegistration> interfaces;
  // AdjustPeriodOpen and everything behind it exist.
  bool adjust_periods;
};

const Edition& ThisEdition();

// FileVersion and ProductVersion of the version data, a constant: the data is set up while the
// library loads, before the interface ids are.
extern const char kEditionFileVersion[];

}  // namespace ledger
