// The current build: its own interface plus the older one, which older clients still ask for.
#include "Edition.h"

#include "SystemSetting.h"
#include "frmAdjustPeriodSet.h"
#include "frmSystemProfilesAdjust.h"

namespace ledger {

const char kEditionFileVersion[] = "9.00.1203";

const Edition& ThisEdition() {
  static const Edition edition{
      "1.1",
      {{IID__SystemSetting, "_SystemSetting"}, {IID_SystemSetting___v0, "SystemSetting___v0"}},
      [] {
        frmAdjustPeriodSet form;
        form.ShowModal();
      },
      [](frmSystemProfiles& form) -> std::unique_ptr<AdjustPeriodPage> {
        return std::make_unique<AdjustPeriodTab>(form);
      }};
  return edition;
}

}  // namespace ledger
