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
#include "WaitCursor.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/form_object.h"
#include "com/forms/grid.h"
#include "com/forms/int_text.h"
#include "com/forms/option_button.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"
#include "com/msgbox.h"
#include "frmSystemProfilesLayout.h"
#include "frmSystemProfilesPlacement.h"

namespace ledger {
namespace {

using K = ProfileBinding::Kind;

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string DateText(const com::Variant& date) {
  int y = 0, m = 0, d = 0;
  com::DateParts(date.DateSerial(), &y, &m, &d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

// Option groups are exclusive per container; each bound group gets its own.
std::string GroupOf(const ProfileBinding& b) { return "fra" + b.key; }

constexpr int kHelpSettlementCentre = 460026;
constexpr int kHelpGeneralLedger = 120053;
constexpr int kUseCussentWidthEnglish = 6895;
constexpr int kUseCussentWidth = 3675;
constexpr long kGrey = 0x8000000F;  // the system's button face

}  // namespace

frmSystemProfiles::frmSystemProfiles()
    : Form("frmSystemProfiles"), settlement_(*this, [this] { MarkChanged(true); }) {
  set_title("系统参数");
  set_rect({0, 0, 9930, 7875});
  set_centered(true);
  BuildControls();
  BuildLayout(*this);
  settlement_.Build();
  WireRules();
  if (ThisEdition().adjust_period_page) adjust_ = ThisEdition().adjust_period_page(*this);
  if (adjust_) adjust_->Build();
  PlaceControls(*this);
  on_load = [this] { Form_Load(); };
  on_unload = [this](int&) {
    if (adjust_) adjust_->Closing();
  };
  on_activate = [this] { Trapped([this] { Form_Activate(); }); };
  on_key_down = [this](int& key, int) {
    Trapped([&] { MMTS::ShowHelp(key, settlement_centre_ ? kHelpSettlementCentre : kHelpGeneralLedger); });
  };
  on_query_unload = [this](int& cancel, int) { Form_QueryUnload(cancel); };
}

void frmSystemProfiles::BuildControls() {
  auto mark = [this] { MarkChanged(true); };
  Add<com::TabControl>("Stab", std::vector<std::string>{"系统", "总账", "会计期间", "结算中心", "调整期间"});
  Add<com::TabControl>("stabGl", std::vector<std::string>{"基本信息", "凭证", "预算", "往来传递"});
  Add<com::TabControl>("SSTab1", std::vector<std::string>{"控制参数", "操作选项", " 凭 证  ", " 利 息  ", "资金计划"});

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
      case K::CenterName: {
        auto* box = Add<com::TextBox>(b.controls[0]);
        box->on_change = mark;
        if (b.kind == K::Company) box->set_max_length(255);
        if (b.kind == K::Account) box->set_tag("0");
        break;
      }
    }
  }
  Get<com::CheckBox>("chkIntAutoVch").set_visible(false);

  for (const char* name : {"btnEarnAcct", "btnEarnAssignAcct"}) Add<com::PicButton>(name);
  // The base currency only shows: read-only and grey.
  for (auto [name, length] : {std::pair{"txtCyNumber", 3}, std::pair{"txtCyName", 40}}) {
    auto* box = Add<com::TextBox>(name);
    box->set_max_length(length);
    box->set_locked(true);
    box->set_back_color(kGrey);
  }

  auto* alert = Add<com::Label>("lblAdjustPeriodAlert");
  alert->set_text("名称为必录项，不能为空！");
  alert->set_text_color(0x0000FF);
  alert->set_visible(false);
  auto* ok = Add<com::CommandButton>("btnOK");
  ok->set_text("确定");
  ok->set_default(true);
  ok->on_click = [this] { Trapped([this] { btnOK_Click(); }); };
  auto* save = Add<com::CommandButton>("btnSave");
  save->set_text("保存修改");
  save->set_enabled(false);
  save->on_click = [this] { Trapped([this] { btnSave_Click(); }); };
  auto* close = Add<com::CommandButton>("btnClose");
  close->set_text("关闭");
  close->set_cancel(true);
  close->on_click = [this] { Unload(); };
}

void frmSystemProfiles::WireRules() {
  auto& trans_no = Get<com::CheckBox>("ChkTransNo");
  auto& trans_check = Get<com::CheckBox>("chkTransCheckStart");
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
  auto& use_cussent = Get<com::CheckBox>("ChkUseCussent");
  use_cussent.on_click = [this, &use_cussent] {
    MarkChanged(true);
    Get<com::Control>("ChkNotCloseOff").set_enabled(use_cussent.value() == com::vbChecked);
  };

  Get<com::TextBox>("txtEarnAcct").on_change = [this] {
    MarkChanged(true);
    earn_changed_ = true;
  };
  Get<com::TextBox>("txtEarnAssignAcct").on_change = [this] {
    MarkChanged(true);
    earn_assign_changed_ = true;
  };
  Get<com::TextBox>("txtEarnAcct").on_lost_focus = [this] { Trapped([this] { CheckEarnAccount(); }); };
  Get<com::TextBox>("txtEarnAssignAcct").on_lost_focus = [this] {
    Trapped([this] { CheckEarnAssignAccount(); });
  };
  Get<com::Control>("btnEarnAcct").on_click = [this] { Trapped([this] { LookUpAccount(true); }); };
  Get<com::Control>("btnEarnAssignAcct").on_click = [this] { Trapped([this] { LookUpAccount(false); }); };

  for (const auto& c : controls()) {
    auto* box = dynamic_cast<com::TextBox*>(c.get());
    if (!box) continue;
    box->on_got_focus = [this, box] {
      Trapped([box] { com::Call(Publics::SuiteUI(), "SelectAllText", com::ControlObject(*box)); });
    };
  }

  auto& stab = Get<com::TabControl>("Stab");
  // Arriving on the adjusting-period tab shows its alert when a name is missing; leaving hides it.
  stab.on_tab_click = [this, &stab](int previous) {
    if (stab.tab() == 4 && adjust_) adjust_->RefreshAlert();
    if (previous == 4 && stab.tab() != 4) Get<com::Control>("lblAdjustPeriodAlert").set_visible(false);
  };
}

template <class F>
void frmSystemProfiles::Trapped(F&& handler) {
  if (com::Trap(std::forward<F>(handler))) Publics::ShowErrorInfo();
}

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

void frmSystemProfiles::Form_Load() {
  set_key_preview(true);
  MMTS::SetFormFont(*this);
  LoadCaptions();
  const bool english = Upper(MMTS::CachedLanguage()) == "EN";
  auto& use_cussent = Get<com::Control>("ChkUseCussent");
  ui::Rect r = use_cussent.rect();
  r.width = english ? kUseCussentWidthEnglish : kUseCussentWidth;
  use_cussent.set_rect(r);
  settlement_.ApplyLanguageLayout(english);

  settlement_centre_ = Upper(MParse::GetPropValue("SUBID")) == "JS";
  auto& stab = Get<com::TabControl>("Stab");
  stab.set_tab_visible(3, settlement_centre_);
  stab.set_tab_visible(4, false);
  com::Variant profile = SysObjects::GetSystemProfileObject();
  bool inter_company =
      Upper(MParse::GetPropValue("R7Version")) != Strings::kExcludedEdition && !settlement_centre_ &&
      com::Val(com::Call(profile, "GetSystemProfile", "GR", "DataType", "0")) < 3;
  Get<com::TabControl>("stabGl").set_tab_visible(3, inter_company);
  com::Call(Publics::SuiteUI(), "PrepareForm", com::FormObject(*this));
  first_activation_pending_ = true;
  stab.set_tab(0);
  Get<com::TabControl>("stabGl").set_tab(0);
}

void frmSystemProfiles::Form_Activate() {
  if (!first_activation_pending_) return;
  LoadProfiles();
  if (adjust_) adjust_->LoadAdjustPeriods();
  first_activation_pending_ = false;
  earn_changed_ = false;
  earn_assign_changed_ = false;
}

void frmSystemProfiles::MarkChanged(bool flag) {
  if (loading_ && flag) return;
  changed_ = flag;
  Get<com::CommandButton>("btnSave").set_enabled(changed_);
}

void frmSystemProfiles::BoundControlsEditable(bool editable) {
  for (const ProfileBinding& b : ProfileBindings()) {
    for (const auto& name : b.controls) {
      com::Control& c = Get<com::Control>(name);
      if (auto* box = dynamic_cast<com::TextBox*>(&c)) box->set_locked(!editable);
      c.set_enabled(editable);
    }
  }
  for (const char* name : {"btnEarnAcct", "btnEarnAssignAcct"}) {
    Get<com::Control>(name).set_enabled(editable);
    Get<com::Control>(name).set_visible(editable);
  }
  for (const char* name : {"btnIntTaxAcct", "btnDiscAmtAcct", "btnDiscInterAcct", "btnDiscIntEarnAcct"})
    Get<com::Control>(name).set_enabled(editable);
  // The send type only shows what is stored.
  for (const char* name : {"OptByDebit", "OptByCredit", "OptByall"}) Get<com::Control>(name).set_enabled(false);
  Get<com::Control>("ChkNotCloseOff")
      .set_enabled(editable && Get<com::CheckBox>("ChkUseCussent").value() == com::vbChecked);
}

void frmSystemProfiles::LoadCalendar(const com::Variant& reader) {
  const int periods = com::Call(reader, "GLGetPeriodCount").ToLong();
  const int year = com::Call(reader, "GLGetCurrentYear").ToLong();
  Get<com::TextBox>("txtPeriodCount").set_text(std::to_string(periods));
  Get<com::CheckBox>("chkPeriodByMonth")
      .set_value(com::Call(reader, "GLGetPeriodByMonth").ToBool() ? com::vbChecked : com::vbUnchecked);
  Get<com::TextBox>("txtStartYear").set_text(com::Get(reader, "Item", "GL", "StartYear").ToString());
  Get<com::TextBox>("txtStartPeriod").set_text(com::Get(reader, "Item", "GL", "StartPeriod").ToString());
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
  bool failed = com::Trap([this] {
    SysObjects::ResetObjects();
    com::Variant gl_data = SysObjects::GetGLData();
    com::Call(gl_data, "Refresh");
    WaitCursor wait;
    const std::string connection = MParse::GetPropsString();
    administrator_ =
        com::Call(com::CreateObject(Strings::kSecurityInfo), "IsAdministrator", connection).ToBool();
    com::Variant currency = com::Call(gl_data, "GetCurrency", 1);
    Get<com::TextBox>("txtCyNumber").set_text(com::Get(currency, "Number").ToString());
    Get<com::TextBox>("txtCyName").set_text(com::Get(currency, "Name").ToString());
    com::Variant reader = SysObjects::GetSystemProfileObject();
    com::Call(reader, "Refresh");
    institution_ = com::Val(com::Call(reader, "GetSystemProfile", "GL", "GaSystem", "0")) != 0;
    Get<com::Control>("LbCompany").set_text(MMTS::ResText(institution_ ? "单位名称：" : "公司名称："));
    Get<com::Control>("LBEarn").set_text(MMTS::ResText(institution_ ? "结余科目：" : "本年利润科目："));
    Get<com::Control>("chkClosePnl")
        .set_text(MMTS::ResText(institution_ ? "结账要求收支类科目余额为零" : "结账要求损益类科目余额为零"));
    Get<com::Control>("chkMcldgProfitBal")
        .set_text(MMTS::ResText(institution_ ? "多栏账收支类科目期初余额从余额表取数"
                                             : "多栏账损益类科目期初余额从余额表取数"));
    ProfileStore::Load(*this, reader, {connection, settlement_centre_, institution_});
    BoundControlsEditable(administrator_);
    LoadCalendar(reader);
    if (institution_) {
      Get<com::Control>("chkMcldgCostBal").set_enabled(false);
      Get<com::Control>("ChkGyVchEditStop").set_enabled(false);
    }
    // Last, so that no rule enables a box for a user who may not change it.
    if (settlement_centre_) settlement_.ApplyLoadRules(administrator_);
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
  MarkChanged(false);
}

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
  const std::string earn = Trim(Get<com::TextBox>("txtEarnAcct").text());
  if (!earn.empty() && earn == Trim(Get<com::TextBox>("txtEarnAssignAcct").text())) {
    Publics::ShowMessage(MMTS::ResText("本年利润科目和利润分配科目不能为同一科目！"));
    return false;
  }
  if (settlement_centre_) {
    bool refused = false;
    if (com::Trap([&] { refused = !settlement_.CheckBeforeSave(); })) {
      Publics::ShowErrorInfo();
      return false;
    }
    if (refused) return false;
  }
  int task = 0;
  bool failed = com::Trap([&] {
    WaitCursor wait;
    com::Variant writer = com::CreateObject(Strings::kProfileWriter);
    com::Variant reader = com::CreateObject(Strings::kProfileReader);
    com::Call(reader, "Refresh");
    task = MNetControl::ExecFunc(0, "pu08", com::Call(reader, "GLGetCurrentYear").ToLong(),
                                 com::Call(reader, "GLGetCurrentPeriod").ToLong());
    const std::string connection = MParse::GetPropsString();
    ProfileStore::Save(*this, reader, writer, {connection, settlement_centre_, institution_});
    if (adjust_) adjust_->SaveAdjustPeriods(connection);
    writer = com::Variant();
    reader = com::Variant();
    SysObjects::ResetObjects();
    com::Call(SysObjects::GetGLData(), "Refresh", true);
    MarkChanged(false);
    MNetControl::ReleaseFunc(task);
  });
  if (!failed) return true;
  Publics::ShowErrorInfo();
  com::ErrorInfo reported = com::Err().Save();
  if (com::Trap([&] { MNetControl::ReleaseFunc(task); })) com::Err().Restore(reported);
  return false;
}

bool frmSystemProfiles::AdjustPeriodNamesComplete() {
  int row = 0;
  if (!adjust_ || adjust_->CheckAdjustPeriodNames(row)) return true;
  adjust_->ShowMissingName(row);
  return false;
}

void frmSystemProfiles::btnSave_Click() {
  if (AdjustPeriodNamesComplete()) SaveProfiles();
}

void frmSystemProfiles::btnOK_Click() {
  if (!AdjustPeriodNamesComplete()) return;
  if (changed_ && !SaveProfiles()) return;
  Unload();
}

void frmSystemProfiles::Form_QueryUnload(int& cancel) {
  if (!changed_) return;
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
