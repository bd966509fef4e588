// The profit-account and distribution-account boxes of the system-parameters dialog: their
// checks and their look-up buttons.
#include <string>
#include <vector>

#include "Edition.h"
#include "MMTS.h"
#include "MParse.h"
#include "Publics.h"
#include "Strings.h"
#include "SysObjects.h"
#include "Text.h"
#include "com/activation.h"
#include "com/forms/form_object.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"
#include "frmSystemProfiles.h"

namespace ledger {
namespace {

// Splits at every separator, so empty parts are kept: "3131,3141" gives {"3131", "3141"}, "a,,b"
// gives {"a", "", "b"}, and an empty string gives one empty part.
std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = s.find(by, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// A literal inside the account filter: a quote in an account number must not end it.
std::string Quoted(const std::string& s) {
  std::string out;
  for (char c : s) {
    out += c;
    // Each single quote is doubled, so "a'b" becomes "a''b" and the literal still ends at the
    // filter's own closing quote.
    if (c == '\'') out += '\'';
  }
  return out;
}

// A LIKE pattern's literal part: the server's wildcards in an account number (% _ and [) match
// only themselves, written in brackets as the server reads them.
std::string LikeLiteral(const std::string& s) {
  std::string out;
  for (char c : s) {
    // For example, "31_1" becomes "31[_]1"; Quoted runs after this, on the already bracketed text.
    if (c == '%' || c == '_' || c == '[') {
      out += '[';
      out += c;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool frmSystemProfiles::RefuseAccount(com::TextBox& box, const std::string& message) {
  // Tab 1 is selected before the message, so the refused box is on screen when focus returns to
  // it.
  Get<com::TabControl>("Stab").set_tab(1);
  Publics::ShowMessage(message);
  SetFocus(box);
  return false;
}

bool frmSystemProfiles::CheckAccountBox(bool profit) {
  auto& box = Get<com::TextBox>(profit ? "txtEarnAcct" : "txtEarnAssignAcct");
  const AccountCheck& rules = ThisEdition().account_check;
  (profit ? earn_changed_ : earn_assign_changed_) = false;
  box.set_text(Trim(box.text()));
  if (rules.full_tests) {
    const std::string earn = Get<com::TextBox>("txtEarnAcct").text();
    const std::string assign = Trim(Get<com::TextBox>("txtEarnAssignAcct").text());
    // Both boxes must be non-empty for this test. The refusal skips RefuseAccount, so neither the
    // tab nor the focus moves.
    if (!earn.empty() && !assign.empty() && assign == Trim(earn)) {
      Publics::ShowMessage(MMTS::ResText("本年利润科目和利润分配科目不能为同一科目！"));
      return false;
    }
  }
  const std::string text = box.text();
  if (text.empty()) {
    // An empty box passes, and tag "0" stands for no account.
    box.set_tag("0");
    return true;
  }
  bool item_accounting = false;
  com::Variant account;
  // Each comma-separated part is checked in turn, and the first failure ends the whole check.
  for (const std::string& part : Split(text, ',')) {
    account = com::Call(SysObjects::GetGLData(), "GetAccount", part);
    if (account.IsNothing())
      return RefuseAccount(box, MMTS::ResText("科目[") + part + MMTS::ResText("]不存在!"));
    if (com::Get(account, "Level").ToLong() != 1)
      return RefuseAccount(box,
                           profit && rules.full_tests
                               ? MMTS::ResTextFmt("科目[ %1 ]必须是总账科目!", {com::Variant(part)})
                               : MMTS::ResText("科目[") + part + MMTS::ResText("]必需是总账科目!"));
    int group = com::Get(account, "GroupID").ToLong();
    // Only groups 300 to 399 pass: 300 passes and 400 is refused.
    if (group < 300 || group >= 400)
      return RefuseAccount(box,
                           MMTS::ResText(institution_ ? "结余科目必需为净资产类科目!"
                                                      : "本年利润科目必需为所有者权益类科目!"));
    if (!rules.full_tests) continue;
    com::Variant list = com::Call(
        com::CreateObject(Strings::kAccountInfo), "GetList", MParse::GetPropsString(), 2,
        "FNumber = '" + Quoted(part) + "' Or FNumber Like '" + Quoted(LikeLiteral(part)) + ".%'");
    for (; !com::Get(list, "EOF").ToBool(); com::Call(list, "MoveNext"))
      if (com::Val(com::Get(list, "Collect", "FDetailID")) > 0) item_accounting = true;
  }
  // The tag takes the id of the last part checked: for "3131,3141" it is the id of 3141.
  box.set_tag(com::Get(account, "AccountID").ToString());
  // Item accounting only brings a warning; the check still passes.
  if (item_accounting) {
    Publics::ShowMessage(
        profit
            ? MMTS::ResText("本年利润科目下挂核算项目") + "\n" +
                  MMTS::ResText("在自动结转损益时损益类科目最好下挂核算项目") + "\n" +
                  MMTS::ResText("且包含本年利润科目下挂的核算项目") + "\n" +
                  MMTS::ResText("否则只结转至科目，核算项目为空！")
            : MMTS::ResText(
                  "利润分配科目下挂核算项目,在自动结转损益时,以前年度损益调整科目也最好下挂核算项"
                  "目,且包含利润分配科目下挂的核算项目,否则只结转至科目，核算项目为空！"));
  }
  return true;
}

bool frmSystemProfiles::CheckEarnAccount() {
  // The profit box is also checked unchanged when the edition does not limit checks to after a
  // change. The distribution box is checked only after a change.
  return earn_changed_ || !ThisEdition().account_check.only_after_change ? CheckAccountBox(true)
                                                                         : true;
}

bool frmSystemProfiles::CheckEarnAssignAccount() {
  return earn_assign_changed_ ? CheckAccountBox(false) : true;
}

void frmSystemProfiles::LookUpAccount(bool profit) {
  auto& box = Get<com::TextBox>(profit ? "txtEarnAcct" : "txtEarnAssignAcct");
  if (box.locked()) return;
  // Text put in by the look-up counts as an edit: the dialog is changed and the box is checked
  // again, so an appended or restored list is neither lost nor saved unchecked.
  auto put = [&box](const std::string& text) {
    // Identical text is skipped, so on_change does not fire for a value that stayed the same.
    if (text == box.text()) return;
    box.set_text(text);
    if (box.on_change) box.on_change();
  };
  const std::string remembered = Trim(box.text());
  put(remembered);
  for (std::string text = remembered;;) {
    com::Variant result = com::Call(SysObjects::GetGLView(), "AccountLookup", text);
    if (!com::Get(result, "ReturnOK").ToBool()) break;
    const std::string picked = com::Get(com::Get(result, "ReturnObject"), "Number").ToString();
    put(picked);
    if (profit ? CheckEarnAccount() : CheckEarnAssignAccount()) {
      // An institution appends the pick to the earlier list: "3131" with a pick of "3141" gives
      // "3131,3141". Through on_change, this list is marked to be checked again.
      if (institution_) put(remembered + (remembered.empty() ? "" : ",") + picked);
      break;
    }
    // The look-up opens again on the refused pick, until one passes or it is cancelled.
    if (profit && ThisEdition().account_check.retry_failed_pick) {
      text = picked;
      continue;
    }
    // A refused pick with no retry puts back the text the box had before the look-up.
    put(remembered);
    break;
  }
  SetFocus(box);
  com::Call(Publics::SuiteUI(), "SelectAllText", com::ControlObject(box));
}

}  // namespace ledger
