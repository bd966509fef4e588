/*
 * Implements the dispatch interface of SystemSetting. QueryInterface accepts IUnknown, IDispatch
 * and each interface the current edition lists. GetIDOfName maps the two method names without
 * regard to case, and Invoke runs the matching method. Every instance counts itself in live_.
 * ShowSystemSetting parses the connection properties and shows the parameters dialog modally,
 * while AdjustPeriodOpen checks access first and shows a message when access is refused.
 */
#include "SystemSetting.h"

#include <strings.h>

#include "Edition.h"
#include "MMTS.h"
#include "MParse.h"
#include "Publics.h"
#include "Strings.h"
#include "com/activation.h"
#include "com/error.h"
#include "frmSystemProfiles.h"

namespace ledger {

const com::Guid CLSID_SystemSetting = com::MakeGuid("{99A43DA1-E3DF-11D5-9FA2-00E04C54B3B6}");
const com::Guid IID__SystemSetting = com::MakeGuid("{91FDB53A-07EA-42CB-BD0B-9D342B37E3E7}");
const com::Guid IID_SystemSetting___v0 = com::MakeGuid("{99A43DA0-E3DF-11D5-9FA2-00E04C54B3B6}");
const com::Guid LIBID_LedgerParamLib = com::MakeGuid("{99A43D98-E3DF-11D5-9FA2-00E04C54B3B6}");

std::atomic<int> SystemSetting::live_{0};

SystemSetting::SystemSetting() { ++live_; }
SystemSetting::~SystemSetting() { --live_; }

com::HRESULT SystemSetting::QueryInterface(const com::Guid& iid, void** out) {
  if (!out) return com::E_POINTER;
  bool known = iid == com::IID_IDispatch || iid == com::IID_IUnknown;
  // Any interface the edition lists is answered with the same dispatch pointer as IDispatch.
  for (const auto& itf : ThisEdition().interfaces) known = known || iid == itf.iid;
  if (known) {
    // A successful query adds a reference, which the caller releases.
    AddRef();
    *out = static_cast<com::Dispatch*>(this);
    return com::S_OK;
  }
  *out = nullptr;
  return com::E_NOINTERFACE;
}

com::DISPID SystemSetting::GetIDOfName(std::string_view name) {
  std::string n(name);
  if (strcasecmp(n.c_str(), "SystemSetting") == 0) return DISPID_SystemSetting;
  // Editions that don't show adjusting periods do not know this name, and the look-up fails as it
  // does for any unknown name.
  if (ThisEdition().show_adjust_periods && strcasecmp(n.c_str(), "AdjustPeriodOpen") == 0)
    return DISPID_AdjustPeriodOpen;
  return com::DISPID_UNKNOWN;
}

com::Variant SystemSetting::Invoke(com::DISPID id, std::uint16_t kind, com::Args& args) {
  // Only method calls with no arguments are accepted; a property access or any argument raises
  // error 450.
  if (!(kind & com::kMethod) || args.size() != 0)
    throw com::ComError(450, com::StandardErrorText(450));
  switch (id) {
    case DISPID_SystemSetting:
      ShowSystemSetting();
      return com::Variant();
    case DISPID_AdjustPeriodOpen:
      // Even with the dispid known, an edition without adjusting periods falls through to error
      // 438.
      if (!ThisEdition().show_adjust_periods) break;
      AdjustPeriodOpen();
      return com::Variant();
    default:
      break;
  }
  throw com::ComError(438, com::StandardErrorText(438));
}

// No error trap: a failure here fails the host's call.
void SystemSetting::ShowSystemSetting() {
  MParse::ParseProps(MParse::GetPropsString());
  frmSystemProfiles form;
  form.ShowModal();
}

void SystemSetting::AdjustPeriodOpen() {
  com::Variant security;
  try {
    security = com::CreateObject(Strings::kSecurityInfo);
    const std::string props = MParse::GetPropsString();
    if (com::Call(security, "AccessCheck", props, 31, 0, 0x100000, false).ToBool()) {
      // A malformed property string fails the call back to the host.
      MParse::ParseProps(props);
      ThisEdition().show_adjust_periods();
    } else {
      Publics::ShowMessage(MMTS::ResText(Strings::kNoRight));
    }
  } catch (const com::ComError& e) {
    // A failure that comes from MParse.ParseProps is rethrown to the host. Any other failure is
    // recorded and shown, and the call returns normally.
    if (e.info().source == "MParse.ParseProps") throw;
    com::Err().Set(e.info());
    // The security object is released before the error is shown.
    security = com::Variant();
    Publics::ShowErrorInfo();
  }
}

}  // namespace ledger
