/*
 * Runs the system-parameters dialog. The constructor builds every bound control from the binding
 * table, lets the edition's pages object and the optional adjusting-period page add their own
 * controls, wires the rules between controls, and places everything last. Values load on the first
 * activation, not in Form_Load, once the pages know whether the settlement centre is present.
 * Edits go through MarkChanged, which ignores them while loading_ is set and enables the Save
 * button. A save checks the company name, the profit accounts and the pages' checks, then writes
 * under a function lock and resets the cached ledger objects.
 */
#include "frmSystemProfiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "Edition.h"
#include "MMTS.h"
#include "MNetControl.h"
#include "MParse.h"
#include "ProfileBindings.h"
#include "ProfileStore.h"
#include "Publics.h"
#include "Strings.h"
#include "SysObjects.h"
#include "SystemProfilesPages.h"
#include "Text.h"
#include "WaitCursor.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/date_picker.h"
#include "com/forms/form_object.h"
#include "com/forms/grid.h"
#include "com/forms/int_text.h"
#include "com/forms/option_button.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"
#include "com/msgbox.h"

namespace ledger {

using Publics::Trapped;

namespace {

using K = ProfileBinding::Kind;

// Zero-pads the parts, so year 1, month 2, day 3 gives "0001-02-03"; ten characters plus the
// terminator fit in buf.
std::string DateText(const com::Variant& date) {
  int y = 0, m = 0, d = 0;
  com::DateParts(date.DateSerial(), &y, &m, &d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// Option groups are exclusive per container; each bound group gets its own.
std::string GroupOf(const ProfileBinding& b) { return "fra" + b.key; }

// On a key press, the help topic is chosen by settlement_centre_.
constexpr int kHelpSettlementCentre = 460026;
constexpr int kHelpGeneralLedger = 120053;
constexpr long kGrey = 0x8000000F;  // the system's button face

}  // namespace

// pages_ is made in the initializer because BuildControls calls AddTabs on it. adjust_ exists only
// when the edition provides a factory for it.
frmSystemProfiles::frmSystemProfiles()
    : Form("frmSystemProfiles"), pages_(ThisEdition().system_profiles_pages(*this)) {
  if (ThisEdition().adjust_period_page) adjust_ = ThisEdition().adjust_period_page(*this);
  set_title("系统参数");
  set_rect({0, 0, 9930, 7875});
  set_centered(true);
  // The order matters. BuildControls adds the tabs and every bound control, Build and WireRules
  // then find those controls by name, and Place runs over the finished set.
  BuildControls();
  pages_->Build();
  WireRules();
  if (adjust_) adjust_->Build();
  pages_->Place();
  on_load = [this] { Form_Load(); };
  // Unloading always lets the adjusting-period page close, whether or not anything was saved.
  on_unload = [this](int&) {
    if (adjust_) adjust_->Closing();
  };
  on_activate = [this] { Trapped([this] { Form_Activate(); }); };
  on_key_down = [this](int& key, int) {
    Trapped([&] {
      MMTS::ShowHelp(key, settlement_centre_ ? kHelpSettlementCentre : kHelpGeneralLedger);
    });
  };
  on_query_unload = [this](int& cancel, int) { Form_QueryUnload(cancel); };
}

void frmSystemProfiles::BuildControls() {
  // The shared handler: a plain bound control only marks the dialog changed.
  auto mark = [this] { MarkChanged(true); };
  pages_->AddTabs();

  // The binding kind decides the control type. Single-control kinds use controls[0], and option
  // kinds put all their buttons into one container named from the key.
  for (const ProfileBinding& b : ProfileBindings()) {
    switch (b.kind) {
      case K::Flag:
      case K::DirectFlag:
      case K::CheckBeforePost:
      case K::UsePlan:
        Add<com::CheckBox>(b.controls[0])->on_click = mark;
        break;
      case K::Choice:
      case K::YtdBudType:
      case K::PlanRated:
      case K::PlanByBill:
      case K::PlanByCurrency:
        for (const auto& name : b.controls) {
          auto* option = Add<com::OptionButton>(name);
          option->set_container(GroupOf(b));
          option->on_click = mark;
        }
        break;
      case K::PlanCourse: {
        // The course days accept 0 to 32767 and show 7 until values load; the remaining names are
        // its options.
        auto* days = Add<com::IntText3D>(b.controls[0], 0, 32767);
        days->set_value(7);
        days->on_change = mark;
        for (std::size_t i = 1; i < b.controls.size(); ++i) {
          auto* option = Add<com::OptionButton>(b.controls[i]);
          option->set_container(GroupOf(b));
          option->on_click = mark;
        }
        break;
      }
      case K::Number:
        Add<com::IntText3D>(b.controls[0], b.min, b.max)->on_change = mark;
        break;
      case K::Percentage:
        Add<com::FloatTextBox>(b.controls[0])->on_change = mark;
        break;
      case K::Company:
      case K::Account:
      case K::OverDueNum:
      case K::CenterName:
      case K::Text: {
        auto* box = Add<com::TextBox>(b.controls[0]);
        box->on_change = mark;
        // Company names are capped at 255 characters and Text boxes at the binding's max. Account
        // boxes start with tag "0".
        if (b.kind == K::Company) box->set_max_length(255);
        if (b.kind == K::Text) box->set_max_length(b.max);
        if (b.kind == K::Account) box->set_tag("0");
        break;
      }
      case K::OptionFlag:
        for (const auto& name : b.controls) {
          auto* option = Add<com::OptionButton>(name);
          option->set_container(GroupOf(b));
          option->on_click = mark;
        }
        break;
      case K::Date: {
        auto* picker = Add<com::DatePicker>(b.controls[0]);
        // The name goes into picked_ even while loading_ is set, because only MarkChanged checks
        // that flag. LoadProfiles empties picked_ before it loads.
        picker->on_change = [this, picker] {
          MarkChanged(true);
          picked_.insert(picker->name());
        };
        break;
      }
    }
  }
  Get<com::CheckBox>("chkIntAutoVch").set_visible(false);

  Add<com::PicButton>("btnEarnAcct");
  // The distribution-account button exists only where its box does.
  if (Find("txtEarnAssignAcct")) Add<com::PicButton>("btnEarnAssignAcct");
  // The base currency only shows: read-only and grey.
  for (auto [name, length] : {std::pair{"txtCyNumber", 3}, std::pair{"txtCyName", 40}}) {
    auto* box = Add<com::TextBox>(name);
    box->set_max_length(length);
    box->set_locked(true);
    box->set_back_color(kGrey);
  }

  if (adjust_) {
    auto* alert = Add<com::Label>("lblAdjustPeriodAlert");
    alert->set_text("名称为必录项，不能为空！");
    alert->set_text_color(0x0000FF);
    // The alert starts hidden; the tab handler in WireRules hides it again on leaving the
    // adjusting-period tab.
    alert->set_visible(false);
  }
  auto* ok = Add<com::CommandButton>("btnOK");
  ok->set_text("确定");
  ok->set_default(true);
  ok->on_click = [this] { Trapped([this] { btnOK_Click(); }); };
  auto* save = Add<com::CommandButton>("btnSave");
  save->set_text("保存修改");
  // Save starts disabled, and only MarkChanged enables it.
  save->set_enabled(false);
  save->on_click = [this] { Trapped([this] { btnSave_Click(); }); };
  auto* close = Add<com::CommandButton>("btnClose");
  close->set_text("关闭");
  close->set_cancel(true);
  // Close goes straight to Unload, so the question about unsaved changes comes from
  // Form_QueryUnload.
  close->on_click = [this] { Unload(); };
}

void frmSystemProfiles::WireRules() {
  auto& trans_no = Get<com::CheckBox>("ChkTransNo");
  auto& trans_check = Get<com::CheckBox>("chkTransCheckStart");
  // Checking ChkTransNo also checks chkTransCheckStart, and unchecking chkTransCheckStart clears
  // ChkTransNo, so these handlers never leave ChkTransNo checked on its own.
  trans_no.on_click = [this, &trans_no, &trans_check] {
    MarkChanged(true);
    if (trans_no.value() == com::vbChecked && trans_check.value() != com::vbChecked)
      trans_check.set_value(com::vbChecked);
  };
  trans_check.on_click = [this, &trans_no, &trans_check] {
    MarkChanged(true);
    if (trans_check.value() != com::vbChecked && trans_no.value() == com::vbChecked)
      trans_no.set_value(com::vbUnchecked);
  };

  Get<com::TextBox>("txtEarnAcct").on_change = [this] {
    MarkChanged(true);
    // Form_Activate clears this flag after the load, so text put in by the load doesn't count as
    // an edit.
    earn_changed_ = true;
  };
  Get<com::TextBox>("txtEarnAcct").on_lost_focus = [this] {
    Trapped([this] { CheckEarnAccount(); });
  };
  Get<com::Control>("btnEarnAcct").on_click = [this] { Trapped([this] { LookUpAccount(true); }); };
  // Only the full build has the distribution account.
  if (auto* assign = dynamic_cast<com::TextBox*>(Find("txtEarnAssignAcct"))) {
    assign->on_change = [this] {
      MarkChanged(true);
      earn_assign_changed_ = true;
    };
    assign->on_lost_focus = [this] { Trapped([this] { CheckEarnAssignAccount(); }); };
    Get<com::Control>("btnEarnAssignAcct").on_click = [this] {
      Trapped([this] { LookUpAccount(false); });
    };
  }

  // This runs after pages_->Build, so the text boxes the pages added also select all their text on
  // focus.
  for (const auto& c : controls()) {
    auto* box = dynamic_cast<com::TextBox*>(c.get());
    if (!box) continue;
    box->on_got_focus = [this, box] {
      Trapped([box] { com::Call(Publics::SuiteUI(), "SelectAllText", com::ControlObject(*box)); });
    };
  }

  if (adjust_) {
    auto& stab = Get<com::TabControl>("Stab");
    // Arriving on the adjusting-period tab shows its alert when a name is missing; leaving hides
    // it.
    stab.on_tab_click = [this, &stab](int previous) {
      if (stab.tab() == kAdjustPeriodTab) adjust_->RefreshAlert();
      if (previous == kAdjustPeriodTab && stab.tab() != kAdjustPeriodTab)
        Get<com::Control>("lblAdjustPeriodAlert").set_visible(false);
    };
  }
}

// Translates captions in place through MMTS::ResText: the title, each tab caption, the header row
// (row 0) of each grid, and the text of every other control except text boxes.
void frmSystemProfiles::LoadCaptions() {
  set_title(MMTS::ResText(title()));
  for (const auto& c : controls()) {
    if (auto* tabs = dynamic_cast<com::TabControl*>(c.get())) {
      for (int i = 0; i < tabs->tabs(); ++i) tabs->set_caption(i, MMTS::ResText(tabs->caption(i)));
    } else if (auto* grid = dynamic_cast<com::Grid*>(c.get())) {
      for (int col = 1; col <= grid->max_cols(); ++col)
        grid->set_cell(col, 0, MMTS::ResText(grid->cell(col, 0)));
    } else if (!c->text().empty() && dynamic_cast<com::TextBox*>(c.get()) == nullptr) {
      c->set_text(MMTS::ResText(c->text()));
    }
  }
}

// Only prepares the form; first_activation_pending_ makes the next activation read the values.
void frmSystemProfiles::Form_Load() {
  set_key_preview(true);
  MMTS::SetFormFont(*this);
  LoadCaptions();
  // settlement_centre_ is set before the pages choose their tabs, and before the help key reads
  // it.
  settlement_centre_ = ThisEdition().settlement_centre();
  pages_->Loading(settlement_centre_);
  com::Call(Publics::SuiteUI(), "PrepareForm", com::FormObject(*this));
  first_activation_pending_ = true;
  Get<com::TabControl>("Stab").set_tab(0);
}

void frmSystemProfiles::Form_Activate() {
  // Later activations return at once, so coming back to the dialog never reloads over edits.
  if (!first_activation_pending_) return;
  LoadProfiles();
  if (adjust_) adjust_->LoadAdjustPeriods();
  first_activation_pending_ = false;
  earn_changed_ = false;
  earn_assign_changed_ = false;
}

void frmSystemProfiles::MarkChanged(bool flag) {
  // While loading, a request to set the flag is ignored so that loaded values don't enable Save.
  // Clearing is always allowed, and LoadProfiles relies on this at its end.
  if (loading_ && flag) return;
  changed_ = flag;
  Get<com::CommandButton>("btnSave").set_enabled(changed_);
}

// Locks text boxes and disables every bound control. When not editable, the profit-account buttons
// are also hidden, while the four settlement-account buttons are only disabled.
void frmSystemProfiles::BoundControlsEditable(bool editable) {
  for (const ProfileBinding& b : ProfileBindings()) {
    for (const auto& name : b.controls) {
      com::Control& c = Get<com::Control>(name);
      if (auto* box = dynamic_cast<com::TextBox*>(&c)) box->set_locked(!editable);
      c.set_enabled(editable);
    }
  }
  for (const char* name : {"btnEarnAcct", "btnEarnAssignAcct"}) {
    if (com::Control* button = Find(name)) {
      button->set_enabled(editable);
      button->set_visible(editable);
    }
  }
  for (const char* name :
       {"btnIntTaxAcct", "btnDiscAmtAcct", "btnDiscInterAcct", "btnDiscIntEarnAcct"})
    Get<com::Control>(name).set_enabled(editable);
}

// Fills the calendar from the profile reader. A negative period count gives zero grid rows and no
// loop passes; otherwise each period row holds its number and its date.
void frmSystemProfiles::LoadCalendar(const com::Variant& reader) {
  const int periods = com::Call(reader, "GLGetPeriodCount").ToLong();
  const int year = com::Call(reader, "GLGetCurrentYear").ToLong();
  Get<com::TextBox>("txtPeriodCount").set_text(std::to_string(periods));
  Get<com::CheckBox>("chkPeriodByMonth")
      .set_value(com::Call(reader, "GLGetPeriodByMonth").ToBool() ? com::vbChecked
                                                                  : com::vbUnchecked);
  Get<com::TextBox>("txtStartYear")
      .set_text(com::Get(reader, "Item", "GL", "StartYear").ToString());
  Get<com::TextBox>("txtStartPeriod")
      .set_text(com::Get(reader, "Item", "GL", "StartPeriod").ToString());
  Get<com::TextBox>("txtCurYear").set_text(std::to_string(year));
  Get<com::TextBox>("txtCurPeriod").set_text(com::Call(reader, "GLGetCurrentPeriod").ToString());
  auto& pp = Get<com::Grid>("pp");
  pp.set_max_rows(std::max(periods, 0));
  for (int period = 1; period <= periods; ++period) {
    pp.set_cell(1, period, std::to_string(period));
    pp.set_cell(2, period, DateText(com::Call(reader, "GLGetPeriodDate", year, period)));
  }
}

void frmSystemProfiles::LoadProfiles() {
  loading_ = true;
  picked_.clear();
  // Everything inside the trap loads as one step, and any failure sends control to the read-only
  // branch below.
  bool failed = com::Trap([this] {
    // The caches are dropped first, so GLData and the profile object are created again and read
    // current data.
    SysObjects::ResetObjects();
    com::Variant gl_data = SysObjects::GetGLData();
    com::Call(gl_data, "Refresh");
    WaitCursor wait;
    const std::string connection = MParse::GetPropsString();
    administrator_ =
        com::Call(com::CreateObject(Strings::kSecurityInfo), "IsAdministrator", connection)
            .ToBool();
    com::Variant currency = com::Call(gl_data, "GetCurrency", 1);
    Get<com::TextBox>("txtCyNumber").set_text(com::Get(currency, "Number").ToString());
    Get<com::TextBox>("txtCyName").set_text(com::Get(currency, "Name").ToString());
    com::Variant reader = SysObjects::GetSystemProfileObject();
    com::Call(reader, "Refresh");
    // Any value that Val turns into a non-zero number counts as institution accounting; "0" is the
    // default when the setting is missing.
    institution_ = com::Val(com::Call(reader, "GetSystemProfile", "GL", "GaSystem", "0")) != 0;
    // The pages set their institution captions before the bound values load.
    pages_->Institution(institution_);
    ProfileStore::Load(*this, reader, {connection, settlement_centre_, institution_});
    BoundControlsEditable(administrator_);
    LoadCalendar(reader);
    // Runs after BoundControlsEditable, so whatever the pages enable or disable here is the state
    // that remains.
    pages_->Loaded(administrator_, institution_, settlement_centre_);
    if (adjust_) {
      adjust_->LoadOption(connection);
      adjust_->LoadRights(connection);
    }
  });
  if (failed) {
    Publics::ShowErrorInfo();
    // Boxes that were never loaded must not be saved over the stored values: the dialog only shows.
    administrator_ = false;
    com::Trap([this] { BoundControlsEditable(false); });
  }
  loading_ = false;
  // Save ends up disabled after every load, whether it failed or not.
  MarkChanged(false);
}

// The checks run in order and stop at the first refusal, and nothing is written before they all
// pass.
bool frmSystemProfiles::SaveProfiles() {
  auto& company = Get<com::TextBox>("txtCompanyName");
  if (Trim(company.text()).empty()) {
    Get<com::TabControl>("Stab").set_tab(0);
    Publics::ShowMessage(MMTS::ResText("请输入公司名称!"));
    SetFocus(company);
    return false;
  }
  if (!CheckEarnAccount()) return false;
  // The same account in both boxes is refused even when neither changed since its last check.
  if (ThisEdition().account_check.full_tests) {
    const std::string earn = Trim(Get<com::TextBox>("txtEarnAcct").text());
    // Both are compared trimmed, so "4103 " equals "4103"; an empty profit account never matches.
    if (!earn.empty() && earn == Trim(Get<com::TextBox>("txtEarnAssignAcct").text())) {
      Publics::ShowMessage(MMTS::ResText("本年利润科目和利润分配科目不能为同一科目！"));
      return false;
    }
  }
  bool refused = false;
  // A failure inside the pages' checks is shown and refuses the save, just as a false result does.
  if (com::Trap([&] { refused = !pages_->CheckBeforeSave(settlement_centre_); })) {
    Publics::ShowErrorInfo();
    return false;
  }
  if (refused) return false;
  // The lock lives for the whole save. It is taken inside the trap with the current year and
  // period.
  MNetControl::FunctionLock lock;
  bool failed = com::Trap([&] {
    WaitCursor wait;
    com::Variant writer = com::CreateObject(Strings::kProfileWriter);
    com::Variant reader = com::CreateObject(Strings::kProfileReader);
    // A fresh reader is refreshed so that the lock names the current year and period.
    com::Call(reader, "Refresh");
    lock.Take(0, "pu08", com::Call(reader, "GLGetCurrentYear").ToLong(),
              com::Call(reader, "GLGetCurrentPeriod").ToLong());
    const std::string connection = MParse::GetPropsString();
    ProfileStore::Save(*this, reader, writer, {connection, settlement_centre_, institution_});
    if (adjust_) adjust_->SaveAdjustPeriods(connection);
    // Both objects are dropped before the caches reset and the edition refreshes.
    writer = com::Variant();
    reader = com::Variant();
    SysObjects::ResetObjects();
    ThisEdition().refresh_after_save();
    // changed_ clears only when every write has succeeded. After a failure the dialog stays
    // changed, so OK and closing ask again.
    MarkChanged(false);
    lock.Release();
  });
  if (!failed) return true;
  // The lock is released after the error is shown, as the scope ends.
  Publics::ShowErrorInfo();
  return false;
}

bool frmSystemProfiles::AdjustPeriodNamesComplete() {
  int row = 0;
  // row receives the row whose name is missing. With no adjusting-period page the check always
  // passes.
  if (!adjust_ || adjust_->CheckAdjustPeriodNames(row)) return true;
  adjust_->ShowMissingName(row);
  return false;
}

void frmSystemProfiles::btnSave_Click() {
  if (AdjustPeriodNamesComplete()) SaveProfiles();
}

void frmSystemProfiles::btnOK_Click() {
  if (!AdjustPeriodNamesComplete()) return;
  // With no changes, OK closes at once; a refused or failed save keeps the dialog open.
  if (changed_ && !SaveProfiles()) return;
  Unload();
}

void frmSystemProfiles::Form_QueryUnload(int& cancel) {
  if (!changed_) return;
  // Yes cancels the close when a name is missing or the save fails. No clears changed_ so the
  // close goes ahead, and any other answer cancels it.
  switch (Publics::AskQuestion(MMTS::ResText("退出前是否保存修改?"))) {
    case com::vbYes:
      if (!AdjustPeriodNamesComplete() || !SaveProfiles()) cancel = 1;
      break;
    case com::vbNo:
      MarkChanged(false);
      break;
    default:
      cancel = 1;
  }
}

}  // namespace ledger
