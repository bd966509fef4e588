/*
 * Supplies the full build's pages to the system-parameters dialog through the SystemProfilesPages
 * interface, and MakeFullPages creates them. FullPages keeps a reference to the form and owns the
 * settlement-centre tab, handing that tab's build, language widths, load rules and save check to
 * it. AddTabs creates the three tab controls, Build fills in captions and the inter-company click
 * handler, and Place positions everything. Loading, Institution and Loaded adjust tab visibility,
 * wording and enabled states for the current account set, and CheckBeforeSave gates the save.
 */
#include "frmSystemProfilesPages.h"

#include <algorithm>
#include <cctype>

#include "MMTS.h"
#include "MParse.h"
#include "Strings.h"
#include "SysObjects.h"
#include "Text.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/check_box.h"
#include "com/forms/tab_control.h"
#include "frmSystemProfiles.h"
#include "frmSystemProfilesLayout.h"
#include "frmSystemProfilesPlacement.h"

namespace ledger {
namespace {

// ChkUseCussent widths applied in Loading. The non-English value equals the width in its placement
// row, so only an English interface widens the box.
constexpr int kUseCussentWidthEnglish = 6895;
constexpr int kUseCussentWidth = 3675;

}  // namespace

// The callback flags the form as changed whenever the settlement tab reports an edit. Capturing
// this holds because settlement_ is a member destroyed together with FullPages.
FullPages::FullPages(frmSystemProfiles& form)
    : form_(form), settlement_(form, [this] { form_.MarkChanged(true); }) {}

// Page order fixes the indices used elsewhere. Stab page 3 is the settlement centre and stabGl
// page 3 is the inter-company page, both toggled in Loading. The placement rows also address pages
// as Stab(n) and stabGl(n) by these positions.
void FullPages::AddTabs() {
  form_.Add<com::TabControl>(
      "Stab", std::vector<std::string>{"系统", "总账", "会计期间", "结算中心", "调整期间"});
  form_.Add<com::TabControl>("stabGl",
                             std::vector<std::string>{"基本信息", "凭证", "预算", "往来传递"});
  form_.Add<com::TabControl>("SSTab1", std::vector<std::string>{"控制参数", "操作选项", " 凭 证  ",
                                                                " 利 息  ", "资金计划"});
}

void FullPages::Build() {
  BuildLayout(form_);
  settlement_.Build();
  auto& use_cussent = form_.Get<com::CheckBox>("ChkUseCussent");
  // Ties ChkNotCloseOff's enabled state to the box being checked. The check box is captured by
  // reference, so the form must keep that control for as long as the handler can fire.
  use_cussent.on_click = [this, &use_cussent] {
    form_.MarkChanged(true);
    form_.Get<com::Control>("ChkNotCloseOff").set_enabled(use_cussent.value() == com::vbChecked);
  };
}

void FullPages::Place() { PlaceControls(form_); }

void FullPages::Loading(bool settlement_centre) {
  // Upper makes the match case-insensitive, so a cached language of en also selects the English
  // widths.
  const bool english = Upper(MMTS::CachedLanguage()) == "EN";
  auto& use_cussent = form_.Get<com::Control>("ChkUseCussent");
  ui::Rect r = use_cussent.rect();
  r.width = english ? kUseCussentWidthEnglish : kUseCussentWidth;
  use_cussent.set_rect(r);
  settlement_.ApplyLanguageLayout(english);

  auto& stab = form_.Get<com::TabControl>("Stab");
  stab.set_tab_visible(3, settlement_centre);
  stab.set_tab_visible(kAdjustPeriodTab, false);
  com::Variant profile = SysObjects::GetSystemProfileObject();
  // All three tests must hold. Because of the && order, GetSystemProfile is only called when the
  // edition and settlement tests pass. For example, a GR DataType of 2 shows the page and 3 hides
  // it.
  bool inter_company = Upper(MParse::GetPropValue("R7Version")) != Strings::kExcludedEdition &&
                       !settlement_centre &&
                       com::Val(com::Call(profile, "GetSystemProfile", "GR", "DataType", "0")) < 3;
  auto& gl = form_.Get<com::TabControl>("stabGl");
  gl.set_tab_visible(3, inter_company);
  gl.set_tab(0);
}

void FullPages::Institution(bool institution) {
  form_.Get<com::Control>("LbCompany")
      .set_text(MMTS::ResText(institution ? "单位名称：" : "公司名称："));
  form_.Get<com::Control>("LBEarn").set_text(
      MMTS::ResText(institution ? "结余科目：" : "本年利润科目："));
  form_.Get<com::Control>("chkClosePnl")
      .set_text(
          MMTS::ResText(institution ? "结账要求收支类科目余额为零" : "结账要求损益类科目余额为零"));
  form_.Get<com::Control>("chkMcldgProfitBal")
      .set_text(MMTS::ResText(institution ? "多栏账收支类科目期初余额从余额表取数"
                                          : "多栏账损益类科目期初余额从余额表取数"));
}

void FullPages::Loaded(bool administrator, bool institution, bool settlement_centre) {
  // The send type only shows what is stored.
  for (const char* name : {"OptByDebit", "OptByCredit", "OptByall"})
    form_.Get<com::Control>(name).set_enabled(false);
  // Unlike the click handler in Build, this also requires administrator. A non-administrator
  // therefore sees the box disabled after load even with ChkUseCussent checked.
  form_.Get<com::Control>("ChkNotCloseOff")
      .set_enabled(administrator &&
                   form_.Get<com::CheckBox>("ChkUseCussent").value() == com::vbChecked);
  // Nothing here re-enables these two boxes when institution is false.
  if (institution) {
    form_.Get<com::Control>("chkMcldgCostBal").set_enabled(false);
    form_.Get<com::Control>("ChkGyVchEditStop").set_enabled(false);
  }
  // Last, so that no rule enables a box for a user who may not change it.
  if (settlement_centre) settlement_.ApplyLoadRules(administrator);
}

bool FullPages::CheckBeforeSave(bool settlement_centre) {
  // Returns true without any check outside a settlement centre; otherwise the settlement tab's own
  // check decides.
  return !settlement_centre || settlement_.CheckBeforeSave();
}

std::unique_ptr<SystemProfilesPages> MakeFullPages(frmSystemProfiles& form) {
  return std::make_unique<FullPages>(form);
}

}  // namespace ledger
