// The build for hosts of the suite's earlier release: type library 1.0, whose only interface is
// the one later builds keep as SystemSetting___v0, no adjusting periods, no translation, and a
// dialog of its own layout whose settlement centre is an installed part of the suite.
#include "Edition.h"

#include "MParse.h"
#include "ProfileBindings.h"
#include "Publics.h"
#include "Strings.h"
#include "SysObjects.h"
#include "SystemSetting.h"
#include "Text.h"
#include "com/activation.h"
#include "frmSystemProfilesPages.h"

namespace ledger {
namespace {

// The suite records the settlement centre's installation in its own settings.
bool SettlementCentreInstalled() {
  return com::Val(com::Call(Publics::SuiteUtility(), "GetSetting",
                            Strings::kSettlementCentreSection, Strings::kSettlementCentreSetup,
                            "0")) != 0;
}

// The host application of the general ledger and of the settlement centre reloads what it shows;
// any other host has only the general-ledger data reread.
void RefreshHost() {
  const auto& table = MParse::PropTable();
  auto it = table.find("SUBID");
  const std::string sub = it == table.end() ? "" : Upper(it->second);
  if (sub == "GL" || sub == "SC")
    com::Call(com::CreateObject(Strings::kHostApplication), "RefreshSystem");
  else
    com::Call(SysObjects::GetGLData(), "Refresh");
}

}  // namespace

const char kEditionFileVersion[] = "9.02.0706";

const Edition& ThisEdition() {
  static const Edition edition{
      .type_library_version = "1.0",
      .interfaces = {{IID_SystemSetting___v0, "_SystemSetting"}},
      .show_adjust_periods = nullptr,
      .adjust_period_page = nullptr,
      .translated = false,
      .profile_bindings = OlderProfileBindings,
      .system_profiles_pages = MakeOlderPages,
      .settlement_centre = SettlementCentreInstalled,
      .account_check = {.only_after_change = false, .full_tests = false, .retry_failed_pick = true},
      .question_title = nullptr,
      .refresh_after_save = RefreshHost};
  return edition;
}

}  // namespace ledger
