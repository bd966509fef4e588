#pragma once
// What differs between the two builds of this library. Both link the modules of shared/; each
// links exactly one definition of ThisEdition() (full/ or older/) and only its own folder, so no
// module tests a build flag and what one build lacks is a null entry here.
#include <memory>
#include <string>
#include <vector>

#include "com/registration.h"

namespace ledger {

class AdjustPeriodPage;
class frmSystemProfiles;

struct Edition {
  // Type-library version written for the class and the library ("1.1", "1.0").
  std::string type_library_version;
  // The interfaces the class answers and registers, its own first.
  std::vector<com::InterfaceRegistration> interfaces;
  // Shows the adjusting-period dialog; null: AdjustPeriodOpen is an unknown name.
  void (*show_adjust_periods)();
  // Makes the system-parameters dialog's adjusting-period tab; null: the dialog has none.
  std::unique_ptr<AdjustPeriodPage> (*adjust_period_page)(frmSystemProfiles& form);
};

const Edition& ThisEdition();

// FileVersion and ProductVersion of the version data, a constant: the data is set up while the
// library loads, before the interface ids are.
extern const char kEditionFileVersion[];

}  // namespace ledger
