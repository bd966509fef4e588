#pragma once
// The interest page of the settlement-centre options: how loans and fixed deposits pay interest,
// interest accrual, the interest-tax account and rate, and the discounted-bill accounts. Both
// editions show it; each says which page holds it.
#include <string>

namespace com {
class Form;
}

namespace ledger::SettlementInterest {

// Captions, frames, labels, the look-up buttons, the unbound one-time-loan box and the place of
// every control of the page around the bound ones already on the form.
void Build(com::Form& form, const std::string& page);
// In English the three frame titles stop sizing themselves: two lines, the frame's width less
// 200 twips.
void ApplyLanguageLayout(com::Form& form, bool english);

}  // namespace ledger::SettlementInterest
