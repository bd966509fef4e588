/*
 * Implements the system-parameters dialog. The constructor creates each ProfileBinding's controls
 * by the binding's kind, adds the fixed buttons, and routes every editing event to MarkChanged.
 * Form_Load translates captions, chooses which tabs show, and arms a one-shot flag so that the
 * first Form_Activate runs LoadProfiles. LoadProfiles fills the controls through
 * ProfileStore::Load and leaves them editable only for administrators. SaveProfiles checks the
 * company name, takes the pu08 function lock, writes through ProfileStore::Save and releases the
 * lock; the OK button, the Save button and closing with pending changes all go through it.
 */
#include "frmSystemProfiles.h"

#include <algorithm>
#include <cctype>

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
#include "com/forms/int_text.h"
#include "com/forms/option_button.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"
#include "com/msgbox.h"

namespace ledger {
namespace {

using K = ProfileBinding::Kind;

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Strips spaces only, not tabs: "  A B " becomes "A B", and a string of spaces alone becomes "".
std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Option groups are exclusive per container; each bound group gets its own.
std::string GroupOf(const ProfileBinding& b) { return "fra" + b.key; }

// Help topics passed to MMTS::ShowHelp, picked by whether the dialog runs in settlement-centre
// mode.
constexpr int kHelpSettlementCentre = 460026;
constexpr int kHelpGeneralLedger = 120053;

}  // namespace

frmSystemProfiles::frmSystemProfiles() : Form("frmSystemProfiles") {
  set_title("系统参数");
  set_rect({0, 0, 9930, 7875});
  set_centered(true);
  BuildControls();
  on_load = [this] { Form_Load(); };
  // Activation and help run through Trapped so that a failure is shown instead of escaping the
  // event.
  on_activate = [this] { Trapped([this] { Form_Activate(); }); };
  on_key_down = [this](int& key, int) {
    Trapped([&] { MMTS::ShowHelp(key, settlement_centre_ ? kHelpSettlementCentre : kHelpGeneralLedger); });
  };
  on_query_unload = [this](int& cancel, int) { Form_QueryUnload(cancel); };
}

void frmSystemProfiles::BuildControls() {
  // Shared by every editing control. MarkChanged drops the call while loading_ is set.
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
        // Flag kinds have one check box, named by the binding's first control.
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
        // The first name is the day count (0 to 32767, starting at 7), and the rest are that
        // binding's options.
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
        // Company text is capped at 255 characters, and account boxes start with tag "0".
        if (b.kind == K::Company) box->set_max_length(255);
        if (b.kind == K::Account) box->set_tag("0");
        break;
      }
    }
  }
  Get<com::CheckBox>("chkIntAutoVch").set_visible(false);
  Get<com::TextBox>("txtCenterName").set_text("结算中心");

  // These picker buttons belong to no binding, so BoundControlsEditable enables them by name.
  for (const char* name : {"btnEarnAcct", "btnEarnAssignAcct", "btnIntTaxAcct", "btnDiscAmtAcct",
                           "btnDiscInterAcct", "btnDiscIntEarnAcct"})
    Add<com::PicButton>(name);
  // Locked display boxes that LoadProfiles fills from currency 1.
  auto* currency = Add<com::TextBox>("txtCyNumber");
  currency->set_max_length(3);
  currency->set_locked(true);
  auto* currency_name = Add<com::TextBox>("txtCyName");
  currency_name->set_max_length(40);
  currency_name->set_locked(true);

  auto* alert = Add<com::Label>("lblAdjustPeriodAlert");
  alert->set_text("名称为必录项，不能为空！");
  alert->set_visible(false);
  auto* ok = Add<com::CommandButton>("btnOK");
  ok->set_text("确定");
  ok->set_default(true);
  ok->on_click = [this] { Trapped([this] { btnOK_Click(); }); };
  auto* save = Add<com::CommandButton>("btnSave");
  save->set_text("保存修改");
  // Stays disabled until MarkChanged(true) arrives outside a load.
  save->set_enabled(false);
  save->on_click = [this] { Trapped([this] { SaveProfiles(); }); };
  auto* close = Add<com::CommandButton>("btnClose");
  close->set_text("关闭");
  close->set_cancel(true);
  close->on_click = [this] { Unload(); };
}

template <class F>
void frmSystemProfiles::Trapped(F&& handler) {
  // com::Trap answers true when the handler failed. The error is then shown, and the event itself
  // ends normally.
  if (com::Trap(std::forward<F>(handler))) Publics::ShowErrorInfo();
}

void frmSystemProfiles::Form_Load() {
  set_key_preview(true);
  MMTS::SetFormFont(*this);
  set_title(MMTS::ResText(title()));
  for (const auto& c : controls()) {
    // Tab captions are translated one by one. Text boxes are skipped so that their content is not
    // treated as resource text, and empty captions are left alone.
    if (auto* tabs = dynamic_cast<com::TabControl*>(c.get())) {
      for (int i = 0; i < tabs->tabs(); ++i) tabs->set_caption(i, MMTS::ResText(tabs->caption(i)));
    } else if (!c->text().empty() && dynamic_cast<com::TextBox*>(c.get()) == nullptr) {
      c->set_text(MMTS::ResText(c->text()));
    }
  }
  // A SUBID of "JS", in any case, turns on settlement-centre mode. That shows tab 3 and chooses
  // the settlement-centre help topic.
  settlement_centre_ = Upper(MParse::GetPropValue("SUBID")) == "JS";
  auto& stab = Get<com::TabControl>("Stab");
  stab.set_tab_visible(3, settlement_centre_);
  stab.set_tab_visible(4, false);
  com::Variant profile = SysObjects::GetSystemProfileObject();
  // The inter-company tab shows only when the edition is not the excluded one, the dialog is not
  // in settlement-centre mode, and the GR DataType value (default "0") is below 3.
  bool inter_company =
      Upper(MParse::GetPropValue("R7Version")) != Strings::kExcludedEdition && !settlement_centre_ &&
      com::Val(com::Call(profile, "GetSystemProfile", "GR", "DataType", "0")) < 3;
  Get<com::TabControl>("stabGl").set_tab_visible(3, inter_company);
  com::Call(Publics::SuiteUI(), "PrepareForm", com::FormObject(*this));
  // Profiles are loaded on the next activation instead of here, and the flag makes that happen
  // only once.
  first_activation_pending_ = true;
  stab.set_tab(0);
  Get<com::TabControl>("stabGl").set_tab(0);
}

void frmSystemProfiles::Form_Activate() {
  if (!first_activation_pending_) return;
  first_activation_pending_ = false;
  LoadProfiles();
}

void frmSystemProfiles::MarkChanged(bool flag) {
  // A true flag during a load is dropped so that filling the controls does not enable btnSave. A
  // false flag always goes through, which is how LoadProfiles clears the state at its end.
  if (loading_ && flag) return;
  changed_ = flag;
  Get<com::CommandButton>("btnSave").set_enabled(changed_);
}

void frmSystemProfiles::BoundControlsEditable(bool editable) {
  for (const ProfileBinding& b : ProfileBindings()) {
    for (const auto& name : b.controls) {
      com::Control& c = Get<com::Control>(name);
      if (auto* box = dynamic_cast<com::TextBox*>(&c)) {
        box->set_locked(!editable);
      } else {
        c.set_enabled(editable);
      }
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
}

void frmSystemProfiles::LoadProfiles() {
  loading_ = true;
  // Failures are trapped so that loading_ is reset and the change flag cleared even when a step
  // failed.
  bool failed = com::Trap([this] {
    // Cached objects are reset and the GL data and reader refreshed before reading, so the
    // controls show the store's current values.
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
    // A nonzero GaSystem sets institution_. That flag goes with the connection and the
    // settlement-centre flag to ProfileStore, both here and on save.
    institution_ = com::Val(com::Call(reader, "GetSystemProfile", "GL", "GaSystem", "0")) != 0;
    ProfileStore::Load(*this, reader, {connection, settlement_centre_, institution_});
    BoundControlsEditable(administrator_);
  });
  if (failed) Publics::ShowErrorInfo();
  loading_ = false;
  MarkChanged(false);
}

bool frmSystemProfiles::SaveProfiles() {
  auto& company = Get<com::TextBox>("txtCompanyName");
  // A company name of only spaces counts as empty: the dialog switches to tab 0, reports it,
  // focuses the box and saves nothing.
  if (Trim(company.text()).empty()) {
    Get<com::TabControl>("Stab").set_tab(0);
    Publics::ShowMessage(MMTS::ResText("请输入公司名称!"));
    SetFocus(company);
    return false;
  }
  int task = 0;
  bool failed = com::Trap([&] {
    WaitCursor wait;
    com::Variant writer = com::CreateObject(Strings::kProfileWriter);
    com::Variant reader = com::CreateObject(Strings::kProfileReader);
    com::Call(reader, "Refresh");
    // Takes the pu08 function lock for the current year and period before writing anything. task
    // stays 0 if this call throws.
    task = MNetControl::ExecFunc(0, "pu08", com::Call(reader, "GLGetCurrentYear").ToLong(),
                                 com::Call(reader, "GLGetCurrentPeriod").ToLong());
    ProfileStore::Save(*this, reader, writer,
                       {MParse::GetPropsString(), settlement_centre_, institution_});
    // The writer and reader are dropped and the cached objects reset before the GL data is
    // refreshed, so later readers see the saved values.
    writer = com::Variant();
    reader = com::Variant();
    SysObjects::ResetObjects();
    com::Call(SysObjects::GetGLData(), "Refresh", true);
    MarkChanged(false);
    MNetControl::ReleaseFunc(task);
  });
  if (!failed) return true;
  Publics::ShowErrorInfo();
  // The first error is shown and then saved. If releasing the lock also fails, the saved error is
  // restored so that Err still describes the first failure.
  com::ErrorInfo reported = com::Err().Save();
  if (com::Trap([&] { MNetControl::ReleaseFunc(task); })) com::Err().Restore(reported);
  return false;
}

void frmSystemProfiles::btnOK_Click() {
  // With no changes the dialog closes at once, and a failed save keeps it open.
  if (changed_ && !SaveProfiles()) return;
  Unload();
}

void frmSystemProfiles::Form_QueryUnload(int& cancel) {
  if (!changed_) return;
  // Yes saves and cancels the unload if the save failed. No drops the changes and lets the dialog
  // close. Any other answer keeps it open.
  switch (Publics::AskQuestion(MMTS::ResText("退出前是否保存修改?"))) {
    case com::vbYes:
      if (!SaveProfiles()) cancel = 1;
      break;
    case com::vbNo:
      MarkChanged(false);
      break;
    default:
      cancel = 1;
  }
}

}  // namespace ledger
