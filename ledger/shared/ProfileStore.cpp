/*
 * Moves system-profile values between the system-parameters dialog and the profile store, driven
 * by this build's binding table. Load and Save walk that table in the same order and skip
 * settlement-centre rows outside that sub-system. LoadOne sets each row's controls from the
 * reader, through its getter or GetSystemProfile. SaveOne compares the controls with what the
 * reader reports and, for most kinds only on a difference, calls the writer's SetProfile. Account
 * boxes carry the account id in their tag from load to save, and the TransCheckStart flag must
 * pass two guards before it is written.
 */
#include "ProfileStore.h"

#include <cstdio>
#include <optional>

#include "MMTS.h"
#include "ProfileBindings.h"
#include "Publics.h"
#include "Strings.h"
#include "SysObjects.h"
#include "Text.h"
#include "WholeDays.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/check_box.h"
#include "com/forms/date_picker.h"
#include "com/forms/int_text.h"
#include "com/forms/option_button.h"
#include "frmSystemProfiles.h"

namespace ledger::ProfileStore {
namespace {

using K = ProfileBinding::Kind;
using com::Variant;

constexpr const char* kCenterName = "结算中心";
constexpr const char* kTransCheckStartSql =
    " Select FReadonly, FLevel From t_SystemProfile  Where FCategory = 'GL' and FKey = "
    "'TransCheckStart'";

// Reads a profile value as a number and keeps a whole number. Both sides of each whole-number
// comparison go through it, so they are converted alike.
int Number(const Variant& v) { return com::FixLong(com::Val(v)); }

// A getter's answer as a date: a date, or a text "yyyy-mm-dd" naming a day; nothing else.
std::optional<double> AsDate(const Variant& v) {
  if (v.type() == com::VarType::Date) return v.DateSerial();
  if (v.type() != com::VarType::String) return std::nullopt;
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // Exactly three fields must convert. A fourth match by %c means text trails the date, so the
  // value is refused, as is anything that stops before the day.
  if (std::sscanf(v.ToString().c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
    return std::nullopt;
  // Years before 1601 and months outside 1 to 12 are refused before a date is built. Days past the
  // month's end are caught by the round trip below.
  if (y < 1601 || m < 1 || m > 12 || d < 1) return std::nullopt;
  const double serial = Variant::FromDate(y, m, d).DateSerial();
  int yy = 0, mm = 0, dd = 0;
  com::DateParts(serial, &yy, &mm, &dd);
  if (yy != y || mm != m || dd != d) return std::nullopt;  // 2025-02-30 is no day
  return serial;
}

// The stored text, or `def` when the key is missing. Callers pass the default their comparison
// needs, e.g. "-1" for overdue days, rather than the row's.
Variant Stored(const Variant& reader, const ProfileBinding& b, const std::string& def) {
  return com::Call(reader, "GetSystemProfile", b.category, b.key, def);
}

// What the load shows: the getter's answer, or the stored text.
Variant Loaded(const Variant& reader, const ProfileBinding& b) {
  if (!b.getter.empty()) return com::Call(reader, b.getter);
  return Stored(reader, b, b.default_value);
}

// The index of the first selected option, the option count when none is.
int SelectedIndex(frmSystemProfiles& form, const std::vector<std::string>& options) {
  for (std::size_t i = 0; i < options.size(); ++i)
    if (form.Get<com::OptionButton>(options[i]).value()) return static_cast<int>(i);
  return static_cast<int>(options.size());
}

// Sets only the option at `index` and clears the rest. An index outside the list clears them all.
void Select(frmSystemProfiles& form, const std::vector<std::string>& options, int index) {
  for (std::size_t i = 0; i < options.size(); ++i)
    form.Get<com::OptionButton>(options[i]).set_value(static_cast<int>(i) == index);
}

std::string Selected(frmSystemProfiles& form, const std::string& name, const char* on,
                     const char* off) {
  return form.Get<com::OptionButton>(name).value() ? on : off;
}

void LoadAccount(frmSystemProfiles& form, const Variant& reader, const ProfileBinding& b,
                 const Session& s) {
  com::TextBox& box = form.Get<com::TextBox>(b.controls[0]);
  if (s.institution && (b.flags & ProfileBinding::kInstitutionText)) {
    box.set_text(Stored(reader, b, "").ToString());
    return;
  }
  // The loaded value is an account id. The box shows the account's number and keeps the id in its
  // tag, where the save reads it. An id GetAccount does not find leaves an empty box tagged "0".
  Variant account = com::Call(SysObjects::GetGLData(), "GetAccount", Number(Loaded(reader, b)));
  if (account.IsNothing()) {
    box.set_text("");
    box.set_tag("0");
  } else {
    box.set_text(com::Get(account, "Number").ToString());
    box.set_tag(com::Get(account, "AccountID").ToString());
  }
}

void LoadOne(frmSystemProfiles& form, const Variant& reader, const ProfileBinding& b,
             const Session& s) {
  // Every kind reads the first control, so each row needs at least one.
  const std::string& control = b.controls[0];
  switch (b.kind) {
    case K::Company:
      form.Get<com::TextBox>(control).set_text(com::Get(reader, b.key).ToString());
      break;
    case K::Flag:
    case K::CheckBeforePost:
      form.Get<com::CheckBox>(control).set_value(com::Val(Loaded(reader, b)) != 0 ? 1 : 0);
      break;
    case K::DirectFlag: {
      int n = Number(Loaded(reader, b));
      // Stored 0 to 2 is shown as is (2 greyed); any other number shows the box checked.
      form.Get<com::CheckBox>(control).set_value(n >= 0 && n <= 2 ? n : 1);
      break;
    }
    case K::Choice:
    case K::YtdBudType:
      // A stored index past the options clears every option. The save then finds no selection and
      // leaves the stored value alone.
      Select(form, b.controls, Number(Loaded(reader, b)));
      break;
    case K::Number:
      form.Get<com::IntText3D>(control).set_value(Number(Loaded(reader, b)));
      break;
    case K::Account:
      LoadAccount(form, reader, b, s);
      break;
    case K::Percentage:
      form.Get<com::FloatTextBox>(control).set_value(com::Val(Loaded(reader, b)));
      break;
    case K::OverDueNum: {
      // The box holds days, 0 or more; a missing key (-1) shows an empty box.
      int days = Number(Loaded(reader, b));
      form.Get<com::TextBox>(control).set_text(days < 0 ? "" : std::to_string(days));
      break;
    }
    case K::CenterName:
      form.Get<com::TextBox>(control).set_text(
          Stored(reader, b, MMTS::ResText(kCenterName)).ToString());
      break;
    case K::UsePlan:
      form.Get<com::CheckBox>(control).set_value(Loaded(reader, b).ToString() != "0" ? 1 : 0);
      break;
    case K::PlanRated: {
      std::string v = Loaded(reader, b).ToString();
      Select(form, b.controls, v == "2" ? 2 : v == "1" ? 1 : 0);
      break;
    }
    case K::PlanByBill:
      Select(form, b.controls, Loaded(reader, b).ToString() != "0" ? 1 : 0);
      break;
    case K::PlanByCurrency:
      Select(form, b.controls, Loaded(reader, b).ToString() == "1" ? 1 : 0);
      break;
    case K::OptionFlag: {
      const bool on = com::Val(Loaded(reader, b)) != 0;
      form.Get<com::OptionButton>(b.controls[0]).set_value(on);
      form.Get<com::OptionButton>(b.controls[1]).set_value(!on);
      break;
    }
    case K::Date:
      // Without a stored date the picker keeps the date it was made with.
      if (std::optional<double> date = AsDate(Loaded(reader, b)))
        form.Get<com::DatePicker>(control).set_value(*date);
      break;
    case K::Text:
      form.Get<com::TextBox>(control).set_text(Stored(reader, b, b.default_value).ToString());
      break;
    case K::PlanCourse: {
      std::string v = Loaded(reader, b).ToString();
      if (v == "-1") {
        form.Get<com::OptionButton>(b.controls[2]).set_value(true);
      } else {
        form.Get<com::OptionButton>(b.controls[1]).set_value(true);
        form.Get<com::IntText3D>(b.controls[0]).set_value(Number(Variant(v)));
      }
      break;
    }
  }
  // A SpecItem answer of 0 or more forces the first control, taken as a check box, to checked
  // (positive) or unchecked (0) and hides it. A negative answer keeps the loaded value visible.
  if (!b.spec_section.empty()) {
    int fixed = com::Call(reader, "SpecItem", b.spec_section, b.spec_key).ToLong();
    if (fixed >= 0) {
      auto& box = form.Get<com::CheckBox>(control);
      box.set_value(fixed > 0 ? 1 : 0);
      box.set_visible(false);
    }
  }
}

// Guard (a): an entry the group controls cannot change here.
void CheckNotGroupControlled() {
  // The query reads TransCheckStart's row directly; when there is no row, the change goes through.
  Variant rs = com::Call(SysObjects::GetGLData(), "GetAnyRecordset", kTransCheckStartSql);
  if (rs.IsNothing() || com::Get(rs, "EOF").ToBool()) return;
  // A null level counts as "2". Only "8" refuses the change, by raising error 5 with a translated
  // title and text.
  Variant level = com::Call(Publics::SuiteUtility(), "NullDefault",
                            com::Get(com::Get(rs, "Fields", "FLevel"), "Value"), "2");
  if (level.ToString() == "8")
    com::Err().Raise(5, MMTS::ResText("系统参数"),
                     MMTS::ResText("集团控制参数【启用往来业务核销】不能修改！"));
}

// Guard (b): the initial-balance object must accept the change.
bool InitialBalanceAccepts(const Session& s, int old_flag, int new_flag) {
  // The initial-balance object returns true to accept. Otherwise SuccessFlag in the dictionary
  // decides: -1 and 0 each show their own message and refuse, and any other value accepts.
  try {
    Variant dict = com::CreateObject(Strings::kSuiteDictionary);
    com::Call(dict, "SetValue", "OldFlag", old_flag);
    com::Call(dict, "SetValue", "NewFlag", new_flag);
    com::Call(dict, "SetValue", "SuccessFlag", 0);
    Variant init = com::CreateObject(Strings::kInitializeBalance);
    if (com::Call(init, "SetInitTransCheck", s.connection, dict).ToBool()) return true;
    switch (com::Call(dict, "GetValue", "SuccessFlag", 0).ToLong()) {
      case -1:
        Publics::ShowMessage(
            MMTS::ResText("已经有业务数据进行了核销，不能取消已启用的往来业务核销。"));
        return false;
      case 0:
        Publics::ShowMessage(MMTS::ResText("不能改变初始化数据，‘启用往来业务核销’不能改变。"));
        return false;
      default:
        return true;
    }
  } catch (const com::ComError& e) {
    // A COM error while asking is recorded as the pending error and shown, and the change counts
    // as refused.
    com::Err().Set(e.info());
    Publics::ShowMessage(e.info().description);
    return false;
  }
}

void Write(const Variant& writer, const Session& s, const ProfileBinding& b, const Variant& value) {
  com::Call(writer, "SetProfile", s.connection, b.category, b.key, value);
}

void SaveFlag(frmSystemProfiles& form, const Variant& reader, const Variant& writer,
              const ProfileBinding& b, const Session& s) {
  auto& box = form.Get<com::CheckBox>(b.controls[0]);
  int stored = Number(Stored(reader, b, "0"));
  bool checked = box.value() == com::vbChecked;
  // Nothing is written when the box agrees with the stored value: stored 0 with the box unchecked,
  // or stored non-zero with it checked. A greyed box is not vbChecked, so it counts as unchecked
  // here.
  if ((stored == 0) != checked) return;
  if (b.key == "TransCheckStart") {
    // Only a row carrying the group-controlled flag asks guard (a). Its refusal raises and so ends
    // the save, leaving later rows unwritten.
    if (b.flags & ProfileBinding::kGroupControlled) CheckNotGroupControlled();
    if (!InitialBalanceAccepts(s, stored, checked ? 1 : 0)) {
      // Put back as a click would, so the options that depend on it follow before they are
      // saved (business numbers need the check).
      box.set_value(stored != 0 ? 1 : 0);
      if (box.on_click) box.on_click();
      return;
    }
  }
  // Flags are written as "1" or "0", whatever number was stored.
  Write(writer, s, b, checked ? "1" : "0");
}

void SaveOne(frmSystemProfiles& form, const Variant& reader, const Variant& writer,
             const ProfileBinding& b, const Session& s) {
  const std::string& control = b.controls[0];
  // Only the choice kinds consult this flag; an always-written row skips their comparison.
  const bool always = b.flags & ProfileBinding::kAlwaysWritten;
  switch (b.kind) {
    case K::Company: {
      std::string text = Trim(form.Get<com::TextBox>(control).text());
      if (text != com::Get(reader, b.key).ToString()) Write(writer, s, b, text);
      break;
    }
    case K::Flag:
    case K::DirectFlag:
      SaveFlag(form, reader, writer, b, s);
      break;
    case K::CheckBeforePost: {
      // The change is found against the getter's answer. The value written, the opposite of that
      // answer, equals the box's new state.
      bool stored = com::Call(reader, b.getter).ToBool();
      if (stored != (form.Get<com::CheckBox>(control).value() == com::vbChecked))
        Write(writer, s, b, stored ? "0" : "1");
      break;
    }
    case K::Choice:
    case K::PlanRated: {
      int index = SelectedIndex(form, b.controls);
      // A stored value that selects no option stays as it is.
      if (index == static_cast<int>(b.controls.size())) break;
      // A row passed as a number writes the index as an integer; other rows write its decimal
      // text.
      if (always || index != Number(Stored(reader, b, "0")))
        Write(writer, s, b,
              (b.flags & ProfileBinding::kPassedAsNumber) ? Variant(index)
                                                          : Variant(std::to_string(index)));
      break;
    }
    case K::YtdBudType: {
      int stored = Number(Stored(reader, b, "0"));
      int index = SelectedIndex(form, b.controls);
      // Only a switch between 0 and 1 is written. A stored value other than 0 or 1, or no selected
      // option, writes nothing.
      if (stored == 1 && index == 0) Write(writer, s, b, "0");
      if (stored == 0 && index == 1) Write(writer, s, b, "1");
      break;
    }
    case K::Number: {
      int value = form.Get<com::IntText3D>(control).value();
      // The integer itself is written, not text.
      if (value != Number(Stored(reader, b, "0"))) Write(writer, s, b, value);
      break;
    }
    case K::Account: {
      auto& box = form.Get<com::TextBox>(control);
      if (s.institution && (b.flags & ProfileBinding::kInstitutionText)) {
        if (box.text() != Stored(reader, b, "").ToString()) Write(writer, s, b, box.text());
      } else if (Number(Variant(box.tag())) != Number(com::Call(reader, b.getter))) {
        Write(writer, s, b, box.tag());
      }
      break;
    }
    case K::Percentage: {
      auto& box = form.Get<com::FloatTextBox>(control);
      // Compared as numbers against the getter, but written as the box's text.
      if (box.value() != com::Val(com::Call(reader, b.getter))) Write(writer, s, b, box.text());
      break;
    }
    case K::OverDueNum: {
      // An empty box writes nothing; the save has refused bad days while they are in use.
      std::optional<int> days = WholeDays(form.Get<com::TextBox>(control).text());
      if (days && *days != Number(Stored(reader, b, "-1")))
        Write(writer, s, b, std::to_string(*days));
      break;
    }
    case K::CenterName: {
      std::string text = Trim(form.Get<com::TextBox>(control).text());
      if (text != Stored(reader, b, MMTS::ResText(kCenterName)).ToString())
        Write(writer, s, b, text);
      break;
    }
    // The use-plan, by-bill, by-currency and course entries are written on every save, without a
    // comparison.
    case K::UsePlan:
      Write(writer, s, b, form.Get<com::CheckBox>(control).value() == com::vbChecked ? "1" : "0");
      break;
    case K::PlanByBill:
      // The second option decides: selected writes "1", otherwise "0", even when neither option is
      // selected.
      Write(writer, s, b, Selected(form, b.controls[1], "1", "0"));
      break;
    case K::PlanByCurrency:
      Write(writer, s, b, Selected(form, b.controls[1], "1", "0"));
      break;
    case K::OptionFlag: {
      const bool on = form.Get<com::OptionButton>(control).value();
      if ((Number(Stored(reader, b, "0")) != 0) != on) Write(writer, s, b, on ? "1" : "0");
      break;
    }
    case K::Date: {
      // A date nobody stored is written only once the user picked one: the picker's own
      // starting date is no setting.
      const double picked = form.Get<com::DatePicker>(control).value();
      std::optional<double> stored = AsDate(com::Call(reader, b.getter));
      // With a stored date, any difference writes. Without one, only a date the user picked on the
      // form is written, as the text Variant::Date gives.
      if (stored ? *stored != picked : form.Picked(control))
        Write(writer, s, b, Variant::Date(picked).ToString());
      break;
    }
    case K::Text: {
      std::string text = Trim(form.Get<com::TextBox>(control).text());
      if (text != Stored(reader, b, b.default_value).ToString()) Write(writer, s, b, text);
      break;
    }
    case K::PlanCourse:
      // The third option writes "-1"; otherwise the days box's number is written, whichever other
      // option is selected.
      Write(writer, s, b,
            form.Get<com::OptionButton>(b.controls[2]).value()
                ? std::string("-1")
                : std::to_string(form.Get<com::IntText3D>(control).value()));
      break;
  }
}

// Settlement-centre rows apply only inside that sub-system; every other row applies always.
bool Applies(const ProfileBinding& b, const Session& s) {
  return s.settlement_centre || !(b.flags & ProfileBinding::kSettlementCentre);
}

}  // namespace

void Load(frmSystemProfiles& form, const Variant& reader, const Session& session) {
  for (const ProfileBinding& b : ProfileBindings())
    if (Applies(b, session)) LoadOne(form, reader, b, session);
}

void Save(frmSystemProfiles& form, const Variant& reader, const Variant& writer,
          const Session& session) {
  for (const ProfileBinding& b : ProfileBindings())
    if (Applies(b, session)) SaveOne(form, reader, writer, b, session);
}

}  // namespace ledger::ProfileStore
