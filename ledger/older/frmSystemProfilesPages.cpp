/*
 * Supplies the older build's tabs, controls and checks to the system-parameters dialog through
 * SystemProfilesPages, made by MakeOlderPages. Build needs the tab control that AddTabs adds,
 * because it builds into "Stab(4)", and Place needs the controls that Build makes. Loading,
 * Institution and Loaded adjust the pages around a profile load, and CheckBeforeSave can stop a
 * save. The IP and port boxes are checked when the focus leaves them, and typed_ records the boxes
 * edited since the load so that the save can check those again.
 */
#include "frmSystemProfilesPages.h"

#include "BankLinkAddress.h"
#include "SettlementInterest.h"
#include "com/forms/option_button.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"
#include "com/msgbox.h"
#include "frmSystemProfiles.h"
#include "frmSystemProfilesCalendar.h"
#include "frmSystemProfilesLayout.h"

namespace ledger {
namespace {

// Zero-based indexes into the five tabs from AddTabs: 3 is 业务 and 4 is 利息, the page Build hands to
// SettlementInterest as "Stab(4)".
constexpr int kBusinessTab = 3;
constexpr int kInterestTab = 4;
constexpr const char* kAddressTitle = "系统提示";
// CheckAddress tells these apart by name: "txtCMBIP" gets the IP checks and any other name gets
// the port check.
constexpr const char* kAddressBoxes[] = {"txtCMBIP", "txtCMBPort"};
// The loan-interest frame: only shows what is stored.
constexpr const char* kInterestMethod[] = {"fraIntMethod", "optStatedInOneYear", "optTimely",
                                           "lblYearRateStartDate", "dtpYearRateStartDate"};

}  // namespace

// form_ is declared before accounts_, so it is set before accounts_ gets callbacks that use it:
// one selects the interest tab and the other marks the form changed.
OlderPages::OlderPages(frmSystemProfiles& form)
    : form_(form),
      accounts_(
          form, [this] { form_.Get<com::TabControl>("Stab").set_tab(kInterestTab); },
          [this] { form_.MarkChanged(true); }) {}

void OlderPages::AddTabs() {
  form_.Add<com::TabControl>("Stab",
                             std::vector<std::string>{"系统", "总账", "会计期间", "业务", "利息"});
}

void OlderPages::Build() {
  AddCalendar(form_);
  SettlementInterest::Build(form_, "Stab(4)");
  form_.Get<com::Control>("ChkSettNotEnt").set_visible(false);
  accounts_.Wire();
  for (const char* name : kAddressBoxes) {
    auto& box = form_.Get<com::TextBox>(name);
    // box is captured by reference to the form's own control, and its name goes into typed_ for
    // the save's recheck.
    box.on_change = [this, &box] {
      form_.MarkChanged(true);
      typed_.insert(box.name());
    };
    // The result is dropped here; a refusal shows up as the messages, the tab switch and the focus
    // moving back.
    box.on_lost_focus = [this, &box] { CheckAddress(box); };
  }
  form_.Get<com::OptionButton>("optStatedInOneYear").on_click = [this] { InterestMethod(true); };
  form_.Get<com::OptionButton>("optTimely").on_click = [this] { InterestMethod(false); };
}

void OlderPages::Place() { older::PlaceControls(form_); }

// Only the stated-in-one-year option enables the start date and its label; either click counts as
// a change.
void OlderPages::InterestMethod(bool one_year) {
  form_.MarkChanged(true);
  form_.Get<com::Control>("dtpYearRateStartDate").set_enabled(one_year);
  form_.Get<com::Control>("lblYearRateStartDate").set_enabled(one_year);
}

// Example: the port box with one problem gives one message box, then tab 3 is selected, the focus
// returns to the box and the result is false. The IP box can yield several messages, shown one
// after another.
bool OlderPages::CheckAddress(com::TextBox& box) {
  std::vector<std::string> problems;
  if (box.name() == "txtCMBIP") {
    problems = BankLinkAddress::IpProblems(box.text());
  } else if (std::string problem = BankLinkAddress::PortProblem(box.text()); !problem.empty()) {
    problems.push_back(problem);
  }
  for (const std::string& problem : problems)
    com::MsgBox(problem, com::vbInformation, kAddressTitle);
  if (problems.empty()) return true;
  form_.Get<com::TabControl>("Stab").set_tab(kBusinessTab);
  form_.SetFocus(box);
  return false;
}

// Without the settlement centre, the business and interest tabs are hidden.
void OlderPages::Loading(bool settlement_centre) {
  auto& stab = form_.Get<com::TabControl>("Stab");
  stab.set_tab_visible(kBusinessTab, settlement_centre);
  stab.set_tab_visible(kInterestTab, settlement_centre);
}

void OlderPages::Institution(bool institution) {
  form_.Get<com::Control>("LbCompany").set_text(institution ? "单位名称：" : "公司名称：");
  form_.Get<com::Control>("LBEarn").set_text(institution ? "结余科目：" : "本年利润科目：");
  form_.Get<com::Control>("chkClosePnl")
      .set_text(institution ? "结账要求收支类科目余额为零" : "结账要求损益类科目余额为零");
  form_.Get<com::Control>("ChkGyVchEditStop").set_visible(!institution);
}

// typed_ is emptied so that only edits made after this load are rechecked. With the settlement
// centre, the interest-method frame and its controls are disabled and only show the stored choice.
void OlderPages::Loaded(bool, bool, bool settlement_centre) {
  typed_.clear();
  accounts_.Loaded();
  if (!settlement_centre) return;
  for (const char* name : kInterestMethod) form_.Get<com::Control>(name).set_enabled(false);
}

// Boxes are rechecked in IP then port order, and the first refusal stops the save before the
// accounts are resolved.
bool OlderPages::CheckBeforeSave(bool settlement_centre) {
  if (!settlement_centre) return true;
  // A save reached without leaving a box (Enter, the default button) checks what was typed.
  for (const char* name : kAddressBoxes) {
    auto& box = form_.Get<com::TextBox>(name);
    if (typed_.count(name) && !CheckAddress(box)) return false;
  }
  return accounts_.ResolveChanged();
}

std::unique_ptr<SystemProfilesPages> MakeOlderPages(frmSystemProfiles& form) {
  return std::make_unique<OlderPages>(form);
}

}  // namespace ledger
