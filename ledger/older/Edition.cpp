// The build for hosts of the suite's earlier release: type library 1.0, whose only interface is
// the one later builds keep as SystemSetting___v0, and no adjusting periods.
#include "Edition.h"

#include "SystemSetting.h"

namespace ledger {

const char kEditionFileVersion[] = "9.02.0706";

const Edition& ThisEdition() {
  static const Edition edition{"1.0", {{IID_SystemSetting___v0, "_SystemSetting"}}, nullptr, nullptr};
  return edition;
}

}  // namespace ledger
