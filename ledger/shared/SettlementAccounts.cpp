/*
 * Keeps four account text boxes, each paired with a look-up button, and stores in each box's tag
 * the account id found for the number typed. Wire attaches the handlers: an edit marks the dialog
 * changed and adds the box's name to unresolved_, losing focus resolves the box through the
 * general-ledger data object, and the button opens the account look-up and writes the chosen
 * number back through Put, which fires the same change handler. Before a save, ResolveChanged
 * resolves only the names still in unresolved_, and Loaded empties that set.
 */
#include "SettlementAccounts.h"

#include "MMTS.h"
#include "Publics.h"
#include "SysObjects.h"
#include "Text.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/form.h"
#include "com/forms/form_object.h"
#include "com/forms/text_box.h"

namespace ledger {

using Publics::Trapped;

namespace {

struct Box {
  const char* box;
  const char* button;
};
constexpr Box kBoxes[] = {
    {"TxtIntTaxAcct", "btnIntTaxAcct"},
    {"txtDiscAmtAcct", "btnDiscAmtAcct"},
    {"txtDiscInterAcct", "btnDiscInterAcct"},
    {"txtDiscIntEarnAcct", "btnDiscIntEarnAcct"},
};

}  // namespace

SettlementAccounts::SettlementAccounts(com::Form& form, std::function<void()> reveal,
                                       std::function<void()> mark_changed)
    : form_(form), reveal_(std::move(reveal)), mark_changed_(std::move(mark_changed)) {}

void SettlementAccounts::Wire() {
  for (const Box& b : kBoxes) {
    auto& box = form_.Get<com::TextBox>(b.box);
    // The handler captures the box by reference, so the box must stay owned by form_ for as long
    // as these handlers can fire.
    box.on_change = [this, &box] {
      mark_changed_();
      unresolved_.insert(box.name());
    };
    // The result of Resolve is dropped here, and a refused number keeps the box in unresolved_, so
    // ResolveChanged tries it again at save.
    box.on_lost_focus = [this, &box] { Trapped([&] { Resolve(box); }); };
    form_.Get<com::Control>(b.button).on_click = [this, &box] { Trapped([&] { LookUp(box); }); };
  }
}

bool SettlementAccounts::Resolve(com::TextBox& box) {
  const std::string text = Trim(box.text());
  box.set_text(text);
  // An empty box is accepted without a look-up: it gets tag "0", the same tag BuildControls gives
  // account boxes at creation.
  if (text.empty()) {
    box.set_tag("0");
    unresolved_.erase(box.name());
    return true;
  }
  // The account's level and class do not matter here.
  com::Variant account = com::Call(SysObjects::GetGLData(), "GetAccount", text);
  // An unknown number keeps the old tag and the entry in unresolved_, and returns false so that
  // ResolveChanged stops at this box.
  if (account.IsNothing()) {
    reveal_();
    Publics::ShowMessage(MMTS::ResText("科目[") + text + MMTS::ResText("]不存在!"));
    form_.SetFocus(box);
    return false;
  }
  // The tag keeps the account id, not the number shown in the box.
  box.set_tag(com::Get(account, "AccountID").ToString());
  unresolved_.erase(box.name());
  return true;
}

bool SettlementAccounts::ResolveChanged() {
  for (const Box& b : kBoxes) {
    auto& box = form_.Get<com::TextBox>(b.box);
    // A box not edited since its last resolve is skipped. The loop stops at the first refusal, so
    // boxes after it stay unresolved.
    if (unresolved_.count(box.name()) && !Resolve(box)) return false;
  }
  return true;
}

// Text put in by code counts as an edit, as typing would.
void SettlementAccounts::Put(com::TextBox& box, const std::string& text) {
  // Unchanged text fires no handler, so neither the dialog nor unresolved_ is touched.
  if (text == box.text()) return;
  box.set_text(text);
  if (box.on_change) box.on_change();
}

void SettlementAccounts::LookUp(com::TextBox& box) {
  // A locked box is left as it is, and no look-up opens.
  if (box.locked()) return;
  const std::string typed = Trim(box.text());
  // The trimmed text goes in first, as an edit if trimming changed it, and it is also the text the
  // look-up starts from.
  Put(box, typed);
  com::Variant result = com::Call(SysObjects::GetGLView(), "AccountLookup", typed);
  // When the look-up is not confirmed, the box keeps the trimmed text.
  if (com::Get(result, "ReturnOK").ToBool())
    Put(box, com::Get(com::Get(result, "ReturnObject"), "Number").ToString());
  form_.SetFocus(box);
  com::Call(Publics::SuiteUI(), "SelectAllText", com::ControlObject(box));
}

}  // namespace ledger
