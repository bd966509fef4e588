// The current build: its own interface plus the older one, which older clients still ask for.
#include "Edition.h"

#include "MParse.h"
#include "ProfileBindings.h"
#include "Strings.h"
#include "SysObjects.h"
#include "SystemSetting.h"
#include "Text.h"
#include "com/activation.h"
#include "frmAdjustPeriodSet.h"
#include "frmSystemProfilesAdjust.h"
#include "frmSystemProfilesPages.h"

namespace ledger {
namespace {

// The funds-settlement centre is the host's sub-system "JS".
bool SubsystemIsSettlementCentre() { return Upper(MParse::GetPropValue("SUBID")) == "JS"; }

// Handed over below as refresh_after_save; it calls Refresh, with the argument true, on the object
// that SysObjects::GetGLData returns.
void RefreshGLData() { com::Call(SysObjects::GetGLData(), "Refresh", true); }

}  // namespace

const char kEditionFileVersion[] = "9.00.1203";

const Edition& ThisEdition() {
  // This is a function-local static, so it is built once, on the first call, under C++'s
  // thread-safe initialisation, and every caller gets the same object. Members that the designated
  // initialisers leave out keep their defaults.
  static const Edition edition{
      .type_library_version = "1.1",
      .interfaces = {{IID__SystemSetting, "_SystemSetting"},
                     {IID_SystemSetting___v0, "SystemSetting___v0"}},
      .show_adjust_periods =
          [] {
            // The form lives only on this lambda's stack: ShowModal returns once the dialog is
            // closed, and the form is destroyed when the lambda returns.
            frmAdjustPeriodSet form;
            form.ShowModal();
          },
      .adjust_period_page = [](frmSystemProfiles& form) -> std::unique_ptr<AdjustPeriodPage> {
        // Each call makes a new tab that keeps a reference to form, so form must outlive the
        // returned pointer.
        return std::make_unique<AdjustPeriodTab>(form);
      },
      .translated = true,
      .profile_bindings = FullProfileBindings,
      .system_profiles_pages = MakeFullPages,
      .settlement_centre = SubsystemIsSettlementCentre,
      .account_check = {.only_after_change = true, .full_tests = true, .retry_failed_pick = false},
      .question_title = Strings::kQuestionTitle,
      .refresh_after_save = RefreshGLData};
  return edition;
}

}  // namespace ledger
