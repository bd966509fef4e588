/*
 * Builds the settlement-centre tab of the system-parameters dialog and keeps its options
 * consistent. Place creates the one unbound check box, seeds a few defaults and positions the
 * placement tables, handing sub-page 3 to SettlementInterest. WireRules then attaches the click,
 * validate and lost-focus handlers; most call mark_changed_ before acting. ApplyLoadRules runs
 * once the stored values are in the controls, reads them to set enabled states, and records
 * administrator_, which the ChkUsePlan handler reads later. CheckBeforeSave is the last gate
 * before a save: the days box, the centre name, then the account boxes.
 */
#include "frmSystemProfilesSettlement.h"

#include "FormPlacement.h"
#include "MMTS.h"
#include "Publics.h"
#include "SettlementInterest.h"
#include "Strings.h"
#include "Text.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/form.h"
#include "com/forms/int_text.h"
#include "com/forms/option_button.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"

namespace ledger {
namespace {

using K = Placement::Kind;

// Tab indexes used by Reveal: kSettlementTab is the page of the outer Stab, and the two page
// numbers are SSTab1 pages, the same ones named by the "SSTab1(1)" and "SSTab1(3)" containers
// below.
constexpr int kSettlementTab = 3;
constexpr int kOperationPage = 1;
constexpr int kInterestPage = 3;
// Used raw as the box's first text, but passed through MMTS::ResText when a blank name is
// restored.
constexpr const char* kCenterName = "结算中心";
// Twips added to the overdue check box's width and to the x of the days box and the text after it
// when the layout is English.
constexpr int kEnglishShift = 1400;
// Exclusive bound: DaysProblem accepts 1 to 364, so 364 passes and 365 is refused.
constexpr int kMaxDays = 365;

// kTop places SSTab1 itself inside Stab(3); every later table uses one of its pages, or a frame on
// one, as container.
constexpr Placement kTop[] = {
    {K::Label, "lblCenterName", "结算中心名称：", "Stab(3)", 240, 540, 0, 0},
    {K::Bound, "txtCenterName", nullptr, "Stab(3)", 1560, 480, 3600, 300},
    {K::Bound, "SSTab1", nullptr, "Stab(3)", 120, 900, 9450, 5820},
};

// "控制参数"
constexpr Placement kControl[] = {
    {K::Bound, "chkDailyEnd", "进行日结控制", "SSTab1(0)", 240, 540, 4560, 300},
    {K::Bound, "chkForbidHistory", "禁止输入历史资料", "SSTab1(0)", 240, 900, 4560, 300},
    {K::Bound, "ChkAcctBalStop", "活期账号禁止透支", "SSTab1(0)", 240, 1260, 4560, 300},
    {K::Bound, "chkAutoVchNotDblChk", "机制凭证不进行双敲审核", "SSTab1(0)", 240, 1620, 4560, 300},
    {K::Bound, "ChkPayNoteReCheck", "资金结算付款通知单需要审批", "SSTab1(0)", 240, 1980, 4560,
     300},
    {K::Bound, "ChkPayReCheck", "资金结算付款单需要审批", "SSTab1(0)", 240, 2340, 4560, 300},
    {K::Bound, "ChkInSettNoteReCheck", "资金结算内部结算通知单需要审批", "SSTab1(0)", 240, 2700,
     4560, 300},
    {K::Bound, "ChkInSettReCheck", "资金结算内部结算单需要审批", "SSTab1(0)", 240, 3060, 4560, 300},
    {K::Frame, "fraOverDue", "账号有逾期贷款时贷款录入", "SSTab1(0)", 4920, 480, 4290, 1500},
    {K::Bound, "optOverDue(0)", "继续", "fraOverDue", 240, 330, 3810, 300},
    {K::Bound, "optOverDue(1)", "询问是否继续", "fraOverDue", 240, 690, 3810, 300},
    {K::Bound, "optOverDue(2)", "重新输入", "fraOverDue", 240, 1050, 3810, 300},
    // Two option groups in one frame, each in a frame of its own without border.
    {K::Frame, "fraAcctYtdBud", "账号科目发生额预算", "SSTab1(0)", 4920, 2160, 4290, 1260},
    {K::Borderless, "fraAcctYtd", "", "fraAcctYtdBud", 120, 240, 4050, 420},
    {K::Bound, "OptAcctYtd(0)", "每期发生额预算", "fraAcctYtd", 120, 60, 1800, 300},
    {K::Bound, "OptAcctYtd(1)", "累计发生额预算", "fraAcctYtd", 2040, 60, 1800, 300},
    {K::Borderless, "fraAcctYtdBudLevel", "", "fraAcctYtdBud", 120, 720, 4050, 420},
    {K::Bound, "OptAcctYtdBud(0)", "不检查", "fraAcctYtdBudLevel", 120, 60, 1140, 300},
    {K::Bound, "OptAcctYtdBud(1)", "警告", "fraAcctYtdBudLevel", 1380, 60, 1140, 300},
    {K::Bound, "OptAcctYtdBud(2)", "禁止使用", "fraAcctYtdBudLevel", 2640, 60, 1140, 300},
};

// "操作选项": the overdue sentence is a check box, the days box and a second check box.
constexpr Placement kOperation[] = {
    {K::Bound, "chkIntSaveAutoCheck", "利息单保存时自动审核利息记录和凭证", "SSTab1(1)", 240, 540,
     8970, 300},
    {K::Bound, "chkConsignSaveAutoCheck", "托收保存时自动审核凭证", "SSTab1(1)", 240, 900, 8970,
     300},
    {K::Bound, "ChkOverDue180", "贷款应收利息逾期", "SSTab1(1)", 240, 1260, 0, 300},
    {K::Bound, "txtOverDueNum", nullptr, "SSTab1(1)", 2100, 1230, 600, 300},
    {K::Bound, "ChkOverDue1802", "天以上记表外", "SSTab1(1)", 2760, 1260, 3600, 300},
    {K::Bound, "chkSettAcntSel", "资金结算单的账号按账号科目选择", "SSTab1(1)", 240, 1620, 8970,
     300},
    {K::Bound, "ChkStrikeRed", "预提利息的冲账凭证采用红字", "SSTab1(1)", 240, 1980, 8970, 300},
    {K::Bound, "chkForIntMakeNow", "外币利息单生成时用现行汇率", "SSTab1(1)", 240, 2340, 8970, 300},
    {K::Label, "lblMaxLoanExt", "贷款最大展期次数：", "SSTab1(1)", 240, 2760, 0, 0},
    {K::Bound, "intMaxLoanExt", nullptr, "SSTab1(1)", 2400, 2700, 720, 300},
    {K::Label, "lblMaxRtStat", "定期存款最大解活次数：", "SSTab1(1)", 240, 3120, 0, 0},
    {K::Bound, "intMaxRtStat", nullptr, "SSTab1(1)", 2400, 3060, 720, 300},
};

// " 凭 证  ": one column; the boxes that depend on another are indented under it.
constexpr Placement kVoucher[] = {
    {K::Bound, "chkBillAutoVch", "业务单据保存时不即时生成凭证", "SSTab1(2)", 240, 480, 8970, 300},
    {K::Bound, "chkPayBillVch", "付款单保存时不生成凭证", "SSTab1(2)", 480, 780, 8730, 300},
    {K::Bound, "chkTransferBillVch", "划拨单保存时不生成凭证", "SSTab1(2)", 480, 1080, 8730, 300},
    {K::Bound, "chkGUIBankBillVch", "直接录入的付款单，银行处理成功后才生成凭证", "SSTab1(2)", 240,
     1380, 8970, 300},
    {K::Bound, "chkVoucherAfterBank", "直接录入的划拨单，银行处理成功后才生成凭证", "SSTab1(2)",
     240, 1680, 8970, 300},
    {K::Bound, "chkBankBillVch", "付款通知单转换的付款单，提交银行处理后才能生成凭证", "SSTab1(2)",
     240, 1980, 8970, 300},
    {K::Bound, "chkBankBillSuccessAutoVch", "付款通知单转换的付款单，银行处理成功后才能生成凭证",
     "SSTab1(2)", 480, 2280, 8730, 300},
    {K::Bound, "ChkSettOneVch", "单据生成凭证时，资金结算单汇总生成一张一借多贷（多借一贷）的凭证",
     "SSTab1(2)", 240, 2580, 8970, 300},
    {K::Bound, "ChkSettOneVchWithoutDebit", "收款单生成凭证：借方科目不合并", "SSTab1(2)", 480,
     2880, 8730, 300},
    {K::Bound, "ChkSettOneVchWithoutCreditRecBill", "收款单生成凭证：贷方科目不合并", "SSTab1(2)",
     480, 3180, 8730, 300},
    {K::Bound, "ChkSettOneVchWithoutDebitPayBill", "付款单生成凭证：借方科目不合并", "SSTab1(2)",
     480, 3480, 8730, 300},
    {K::Bound, "ChkSettOneVchWithoutCredit", "付款单生成凭证：贷方科目不合并", "SSTab1(2)", 480,
     3780, 8730, 300},
    {K::Bound, "ChkMakeVchInLoanExt", "贷款展期生成凭证", "SSTab1(2)", 240, 4080, 8970, 300},
    {K::Bound, "chkMakeVchInReStat", "定期存款续存生成凭证", "SSTab1(2)", 240, 4380, 8970, 300},
    {K::Bound, "chkIntToOneVch", "成批计息时，利息单汇总生成一张一借多贷（多借一贷）的凭证",
     "SSTab1(2)", 240, 4680, 8970, 300},
    {K::Bound, "chkIntMultiSaveNoVch", "利息单成批保存时不显示凭证", "SSTab1(2)", 240, 4980, 8970,
     300},
    {K::Bound, "chkReveiveTransferBillFromBank", "下载划拨业务的收款单", "SSTab1(2)", 240, 5280,
     8970, 300},
    {K::Bound, "chkIntAutoVch", "利息单据保存时不即时生成凭证", "SSTab1(2)", 6840, 480, 2400, 300},
};

// "资金计划"
constexpr Placement kPlan[] = {
    {K::Bound, "ChkUsePlan", "使用资金计划", "SSTab1(4)", 240, 540, 4560, 300},
    {K::Frame, "Frame10", "资金计划的控制方式：", "SSTab1(4)", 240, 1020, 8970, 3240},
    {K::Frame, "fraPlanCurrency", "币别", "Frame10", 240, 360, 4080, 1320},
    {K::Bound, "optByCurr", "按原币控制", "fraPlanCurrency", 240, 360, 3600, 300},
    {K::Bound, "optByConvert", "按折合本位币控制", "fraPlanCurrency", 240, 720, 3600, 300},
    {K::Frame, "fraPlanRated", "额度超支预警", "Frame10", 4560, 360, 4170, 1320},
    {K::Bound, "optNoCheck", "不检查", "fraPlanRated", 240, 300, 3690, 300},
    {K::Bound, "optWarn", "警告", "fraPlanRated", 240, 630, 3690, 300},
    {K::Bound, "optStop", "禁止使用", "fraPlanRated", 240, 960, 3690, 300},
    {K::Frame, "fraPlanCourse", "计划周期", "Frame10", 240, 1800, 4080, 1320},
    {K::Bound, "optCust", "自定义", "fraPlanCourse", 240, 360, 0, 300},
    {K::Bound, "IntTextCourse", nullptr, "fraPlanCourse", 1260, 330, 720, 300},
    {K::Label, "lblPlanCourseDays", "天", "fraPlanCourse", 2040, 390, 0, 0},
    {K::Bound, "optNotLimit", "不限", "fraPlanCourse", 240, 780, 3600, 300},
    {K::Frame, "fraPlanByBill", "单据/凭证", "Frame10", 4560, 1800, 4170, 1320},
    {K::Bound, "optByBill", "按单据", "fraPlanByBill", 240, 360, 3600, 300},
    {K::Bound, "optByVch", "按凭证", "fraPlanByBill", 240, 720, 3600, 300},
};

// Enabled only for an administrator with ChkUsePlan checked.
constexpr const char* kPlanControls[] = {
    "Frame10",      "fraPlanCurrency", "fraPlanRated", "fraPlanByBill", "optByCurr",
    "optByConvert", "optNoCheck",      "optWarn",      "optStop",       "optCust",
    "optNotLimit",  "optByBill",       "optByVch",
};
// Frames of option groups that only the plan rule does not cover.
constexpr const char* kOptionFrames[] = {
    "fraOverDue",          "fraAcctYtdBud",      "fraAcctYtd",          "fraAcctYtdBudLevel",
    "fraShortTermLoanInt", "fraLongTermLoanInt", "fraStatedDepositInt", "fraPlanCourse",
};
// The four merge exceptions under ChkSettOneVch: its click clears them all and enables them only
// while it is checked, and ApplyLoadRules enables them on the same condition plus administrator.
constexpr const char* kSettOneVchParts[] = {
    "ChkSettOneVchWithoutDebit",
    "ChkSettOneVchWithoutCreditRecBill",
    "ChkSettOneVchWithoutDebitPayBill",
    "ChkSettOneVchWithoutCredit",
};

// Runs the handler under com::Trap and calls Publics::ShowErrorInfo when Trap returns true, so a
// failing COM call or message inside an event handler is reported on the spot.
template <class F>
void Trapped(F&& handler) {
  if (com::Trap(std::forward<F>(handler))) Publics::ShowErrorInfo();
}

// Only vbChecked reads as true; any other value of the box reads as false.
bool Checked(const com::Form& form, const char* name) {
  return form.Get<com::CheckBox>(name).value() == com::vbChecked;
}

void Enable(const com::Form& form, const char* name, bool enabled) {
  form.Get<com::Control>(name).set_enabled(enabled);
}

// Moves a control by dx and widens it by dwidth, in twips, from its current rect, keeping y and
// height. Each call adds again, so applying it twice doubles the shift.
void Shift(const com::Form& form, const char* name, int dx, int dwidth) {
  com::Control& c = form.Get<com::Control>(name);
  ui::Rect r = c.rect();
  r.x += dx;
  r.width += dwidth;
  c.set_rect(r);
}

}  // namespace

// accounts_ is given mark_changed_, the member, not the parameter that was moved from. Members are
// initialised in declaration order, and mark_changed_ is declared before accounts_, so it already
// holds the callback here. The lambda lets SettlementAccounts bring the interest page into view.
SettlementCentreTab::SettlementCentreTab(com::Form& form, std::function<void()> mark_changed)
    : form_(form),
      mark_changed_(std::move(mark_changed)),
      accounts_(
          form, [this] { Reveal(kInterestPage); }, mark_changed_) {}

// Place must come first: it creates ChkOverDue1802 and positions the controls that the handlers
// and the account boxes then work on.
void SettlementCentreTab::Build() {
  Place();
  WireRules();
  accounts_.Wire();
}

void SettlementCentreTab::Place() {
  // The second half of the overdue sentence: shown only, never stored.
  auto* days_tail = form_.Add<com::CheckBox>("ChkOverDue1802");
  days_tail->set_value(com::vbChecked);
  days_tail->set_enabled(false);
  // The two maximum counts start at 1.
  for (const char* name : {"intMaxLoanExt", "intMaxRtStat"})
    form_.Get<com::IntText3D>(name).set_value(1);
  form_.Get<com::TextBox>("txtCenterName").set_text(kCenterName);
  // kTop goes first because it positions SSTab1, the container that every later table names.
  ledger::Place(form_, kTop);
  ledger::Place(form_, kControl);
  ledger::Place(form_, kOperation);
  ledger::Place(form_, kVoucher);
  // The interest page is built in the sequence of SSTab1's pages, between voucher page 2 and plan
  // page 4.
  SettlementInterest::Build(form_, "SSTab1(3)");
  ledger::Place(form_, kPlan);
}

void SettlementCentreTab::WireRules() {
  auto& bill = form_.Get<com::CheckBox>("chkBillAutoVch");
  // Payments and transfers follow the bill box: checking it checks both and disables them, and
  // unchecking it unchecks both and enables them again. bill is captured by reference to the
  // form's control, not copied.
  bill.on_click = [this, &bill] {
    mark_changed_();
    for (const char* name : {"chkPayBillVch", "chkTransferBillVch"}) {
      form_.Get<com::CheckBox>(name).set_value(bill.value());
      Enable(form_, name, bill.value() == com::vbUnchecked);
    }
  };
  // Clicking chkPayBillVch enables both bank boxes whatever its own value and whatever
  // administrator_ holds.
  form_.Get<com::CheckBox>("chkPayBillVch").on_click = [this] {
    mark_changed_();
    Enable(form_, "chkBankBillVch", true);
    Enable(form_, "chkGUIBankBillVch", true);
  };
  // Turning the bank box off unchecks and disables chkBankBillSuccessAutoVch. Turning it on
  // enables that box and refills it from the stored profile.
  form_.Get<com::CheckBox>("chkBankBillVch").on_click = [this] {
    mark_changed_();
    auto& success = form_.Get<com::CheckBox>("chkBankBillSuccessAutoVch");
    const bool on = Checked(form_, "chkBankBillVch");
    success.set_enabled(on);
    if (!on) {
      success.set_value(com::vbUnchecked);
      return;
    }
    // What is stored now, not what the box showed before it was disabled.
    Trapped([&] {
      com::Variant reader = com::CreateObject(Strings::kProfileReader);
      com::Variant stored =
          com::Call(reader, "GetSystemProfile", "SC", "SCBankBillSuccessAutoVch", "0");
      // The reader's default "0" gives unchecked; a stored value whose Val is non-zero, such as
      // "1", gives checked.
      success.set_value(com::Val(stored) != 0 ? com::vbChecked : com::vbUnchecked);
    });
  };
  // Every click clears all four parts, whether ChkSettOneVch is now on or off. They are enabled
  // only when it is on.
  form_.Get<com::CheckBox>("ChkSettOneVch").on_click = [this] {
    mark_changed_();
    const bool on = Checked(form_, "ChkSettOneVch");
    for (const char* name : kSettOneVchParts) {
      form_.Get<com::CheckBox>(name).set_value(com::vbUnchecked);
      Enable(form_, name, on);
    }
  };
  form_.Get<com::CheckBox>("ChkOverDue180").on_click = [this] {
    mark_changed_();
    Enable(form_, "txtOverDueNum", Checked(form_, "ChkOverDue180"));
  };
  form_.Get<com::CheckBox>("ChkUsePlan").on_click = [this] {
    mark_changed_();
    // administrator_ stays false until ApplyLoadRules sets it, so a click before the load leaves
    // every plan control disabled.
    ApplyPlanRule(administrator_);
  };
  // Both buttons share one handler that reads optCust, so IntTextCourse follows optCust whichever
  // was clicked. Unlike ApplyPlanRule, this does not look at the administrator flag or ChkUsePlan.
  for (const char* name : {"optCust", "optNotLimit"}) {
    form_.Get<com::OptionButton>(name).on_click = [this] {
      mark_changed_();
      Enable(form_, "IntTextCourse", form_.Get<com::OptionButton>("optCust").value());
    };
  }

  auto& days = form_.Get<com::TextBox>("txtOverDueNum");
  // Runs whether or not ChkOverDue180 is checked. Setting cancel refuses the edit while the
  // message is shown; acceptable text returns early and leaves cancel alone.
  days.on_validate = [this](bool& cancel) {
    std::string problem = DaysProblem();
    if (problem.empty()) return;
    cancel = true;
    Trapped([&] { Publics::ShowMessage(MMTS::ResText(problem)); });
  };
  auto& name = form_.Get<com::TextBox>("txtCenterName");
  // Only restores the default when the trimmed text is empty; it does not call mark_changed_.
  name.on_lost_focus = [&name] {
    if (Trim(name.text()).empty()) name.set_text(MMTS::ResText(kCenterName));
  };
}

// Worked example for English: ChkOverDue180 keeps x 240 and its width goes from 0 to 1400;
// txtOverDueNum moves from x 2100 to 3500 and ChkOverDue1802 from 2760 to 4160. Nothing undoes
// this when english is false, so it is meant to run once.
void SettlementCentreTab::ApplyLanguageLayout(bool english) {
  if (english) {
    Shift(form_, "ChkOverDue180", 0, kEnglishShift);
    Shift(form_, "txtOverDueNum", kEnglishShift, 0);
    Shift(form_, "ChkOverDue1802", kEnglishShift, 0);
  }
  SettlementInterest::ApplyLanguageLayout(form_, english);
}

// The plan controls need both administrator and ChkUsePlan; IntTextCourse also needs optCust.
// Example: administrator, plan checked, optNotLimit chosen gives enabled frames and a disabled
// days box. fraPlanCourse is not in kPlanControls; ApplyLoadRules sets it through kOptionFrames.
void SettlementCentreTab::ApplyPlanRule(bool administrator) {
  const bool on = administrator && Checked(form_, "ChkUsePlan");
  for (const char* name : kPlanControls) Enable(form_, name, on);
  Enable(form_, "IntTextCourse", on && form_.Get<com::OptionButton>("optCust").value());
}

// Keeps administrator for the later ChkUsePlan clicks, then enables the option frames on that flag
// alone.
void SettlementCentreTab::ApplyLoadRules(bool administrator) {
  administrator_ = administrator;
  for (const char* name : kOptionFrames) Enable(form_, name, administrator);
  // While bills make no voucher at once, neither do payments nor transfers, whatever is stored for
  // them: the boxes show it as the click would have made them.
  const bool bill_free = form_.Get<com::CheckBox>("chkBillAutoVch").value() == com::vbUnchecked;
  for (const char* name : {"chkPayBillVch", "chkTransferBillVch"}) {
    // Forcing these checked does not call mark_changed_.
    if (!bill_free) form_.Get<com::CheckBox>(name).set_value(com::vbChecked);
    Enable(form_, name, administrator && bill_free);
  }
  auto& bank = form_.Get<com::CheckBox>("chkBankBillVch");
  // Uses whatever enabled state chkBankBillVch already has, since this method never sets it, and
  // ignores the administrator flag.
  Enable(form_, "chkBankBillSuccessAutoVch", bank.value() == com::vbChecked && bank.enabled());
  for (const char* name : kSettOneVchParts)
    Enable(form_, name, administrator && Checked(form_, "ChkSettOneVch"));
  Enable(form_, "txtOverDueNum", administrator && Checked(form_, "ChkOverDue180"));
  ApplyPlanRule(administrator);
  // The account boxes get their load step last, after every enabled state above is set.
  accounts_.Loaded();
}

// Returns a resource key for MMTS::ResText, not display text. Examples: "abc" gives the digits
// message, "0" and "365" the range message, "30" an empty string.
std::string SettlementCentreTab::DaysProblem() const {
  std::optional<int> days = WholeDays(form_.Get<com::TextBox>("txtOverDueNum").text());
  if (!days) return "天数必须填写数字!";
  if (*days <= 0 || *days >= kMaxDays) return "天数必须大于0且小于365!";
  return "";
}

void SettlementCentreTab::Reveal(int page) {
  // Selects the outer settlement-centre tab, then the page inside SSTab1.
  form_.Get<com::TabControl>("Stab").set_tab(kSettlementTab);
  form_.Get<com::TabControl>("SSTab1").set_tab(page);
}

bool SettlementCentreTab::CheckBeforeSave() {
  // The days are checked only while overdue interest is on; otherwise any text in the box passes
  // here.
  if (Checked(form_, "ChkOverDue180")) {
    std::string problem = DaysProblem();
    if (!problem.empty()) {
      Reveal(kOperationPage);
      Publics::ShowMessage(MMTS::ResText(problem));
      form_.SetFocus(form_.Get<com::TextBox>("txtOverDueNum"));
      // Refusing here returns before the name default and the account boxes, so neither is touched
      // on this path.
      return false;
    }
  }
  auto& name = form_.Get<com::TextBox>("txtCenterName");
  if (Trim(name.text()).empty()) name.set_text(MMTS::ResText(kCenterName));
  // The save goes on only if every changed account box resolves.
  return accounts_.ResolveChanged();
}

}  // namespace ledger
