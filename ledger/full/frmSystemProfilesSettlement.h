#pragma once
// The settlement-centre tab of the system-parameters dialog (tab 3, sub-system "JS"): its layout
// around the bound controls, the rules between its options, the days box, the centre's name and
// the account boxes, and the checks a save runs before it writes.
#include <functional>
#include <optional>
#include <string>

#include "SettlementAccounts.h"
#include "WholeDays.h"

namespace com {
class Form;
}

namespace ledger {

class SettlementCentreTab {
 public:
  SettlementCentreTab(com::Form& form, std::function<void()> mark_changed);

  // Captions, frames, labels, unbound boxes and geometry, then the handlers.
  void Build();
  // "EN" widens the overdue sentence and lets the interest titles wrap.
  void ApplyLanguageLayout(bool english);
  // The rules between the options, applied last in the load: nothing a rule enables is enabled
  // for a user who is not an administrator.
  void ApplyLoadRules(bool administrator);
  // Runs before a save writes anything: the days when overdue interest is on, the centre name's
  // default, the account boxes left unresolved. False when refused (reported, focus placed).
  bool CheckBeforeSave();

 private:
  void Place();
  void WireRules();
  // Shows sub-tab `page` of the settlement-centre tab.
  void Reveal(int page);
  // The days message for the box's text, empty when the days are acceptable.
  std::string DaysProblem() const;
  void ApplyPlanRule(bool administrator);

  com::Form& form_;
  std::function<void()> mark_changed_;
  SettlementAccounts accounts_;
  bool administrator_ = false;
};

}  // namespace ledger
