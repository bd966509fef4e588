/*
 * Lays out the settlement-centre interest page from one table of rows, each giving a control's
 * kind, name, caption, container and rectangle. Build first adds the unbound one-time-loan check
 * box, then places the rows one at a time in table order, with rows that have a null container put
 * on the page the caller names. The table lists each frame before the controls inside it.
 * ApplyLanguageLayout needs the three frame titles that Build placed, and switches them between
 * sizing themselves and a fixed rectangle.
 */
#include "SettlementInterest.h"

#include "FormPlacement.h"
#include "com/forms/buttons.h"
#include "com/forms/check_box.h"

namespace ledger::SettlementInterest {
namespace {

using K = Placement::Kind;
// A null container stands for the page passed to Build, which fills it in on a copy of the row.
constexpr const char* kPage = nullptr;  // the page the edition names

// The three frames whose titles are labels of their own, so that a long translation can wrap.
struct Titled {
  const char* frame;
  const char* title;
};
// Each option frame is paired with its title label, and ApplyLanguageLayout sizes the label from
// that frame's width.
constexpr Titled kTitled[] = {
    {"fraShortTermLoanInt", "lblShortTermLoanInt"},
    {"fraLongTermLoanInt", "lblLongTermLoanInt"},
    {"fraStatedDepositInt", "lblStatedDepositInt"},
};
constexpr int kEnglishTitleHeight = 360;
// With each frame 3030 wide, an English title comes out 3030 - 200 = 2830 wide.
constexpr int kEnglishTitleNarrower = 200;

// The three option frames sit side by side at x 120, 3210 and 6300, each 3030 wide, which leaves
// 60 between them (120 + 3030 = 3150). Their options are 300 apart at y 660, 960 and 1260, and the
// check boxes form two columns at x 240 and 4920, 300 apart from 2220 to 3420.
constexpr Placement kRows[] = {
    {K::Frame, "fraShortTermLoanInt", "", kPage, 120, 480, 3030, 1620},
    {K::Label, "lblShortTermLoanInt", "流动资金贷款还款付息", "fraShortTermLoanInt", 100, 240, 0,
     0},
    {K::Bound, "optShortTermLoanInt(0)", "还款不付息", "fraShortTermLoanInt", 120, 660, 2790, 300},
    {K::Bound, "optShortTermLoanInt(1)", "每笔还款都付息", "fraShortTermLoanInt", 120, 960, 2790,
     300},
    {K::Bound, "optShortTermLoanInt(2)", "全部还清才付息", "fraShortTermLoanInt", 120, 1260, 2790,
     300},
    {K::Frame, "fraLongTermLoanInt", "", kPage, 3210, 480, 3030, 1620},
    {K::Label, "lblLongTermLoanInt", "长期资金贷款还款付息", "fraLongTermLoanInt", 100, 240, 0, 0},
    {K::Bound, "optLongTermLoanInt(0)", "还款不付息", "fraLongTermLoanInt", 120, 660, 2790, 300},
    {K::Bound, "optLongTermLoanInt(1)", "每笔还款都付息", "fraLongTermLoanInt", 120, 960, 2790,
     300},
    {K::Bound, "optLongTermLoanInt(2)", "全部还清才付息", "fraLongTermLoanInt", 120, 1260, 2790,
     300},
    {K::Frame, "fraStatedDepositInt", "", kPage, 6300, 480, 3030, 1620},
    {K::Label, "lblStatedDepositInt", "定期存款解活付息", "fraStatedDepositInt", 100, 240, 0, 0},
    {K::Bound, "optStatedDepositInt(0)", "解活不付息", "fraStatedDepositInt", 120, 660, 2790, 300},
    {K::Bound, "optStatedDepositInt(1)", "每笔解活都付息", "fraStatedDepositInt", 120, 960, 2790,
     300},
    {K::Bound, "optStatedDepositInt(2)", "全部解活才付息", "fraStatedDepositInt", 120, 1260, 2790,
     300},

    {K::Bound, "chkOneTimeLoanIntMethod", "一次性还本付息的贷款业务全部还清才付息", kPage, 240,
     2220, 4560, 300},
    {K::Bound, "chkOneTimeLoanMidCal", "一次性还本付息的贷款业务允许中途成批计息", kPage, 240, 2520,
     4560, 300},
    {K::Bound, "chkLongTermLoanMidCal", "长期资金贷款允许中途成批计息", kPage, 240, 2820, 4560,
     300},
    {K::Bound, "chkChangeRenewAcct", "定期续存生成的凭证允许修改利息科目", kPage, 240, 3120, 4560,
     300},
    {K::Bound, "ChkIntCalByBill", "贷款、定期存款计息时仅考虑业务单据", kPage, 240, 3420, 4560,
     300},
    {K::Bound, "chkPreIntCalDpst", "预提活期利息", kPage, 4920, 2220, 4410, 300},
    {K::Bound, "chkPreIntCalLoan", "预提贷款利息", kPage, 4920, 2520, 4410, 300},
    {K::Bound, "chkPreIntCalStat", "预提定期利息", kPage, 4920, 2820, 4410, 300},
    {K::Bound, "chkStatIntCalWhole", "定期解活、续存计息按整年整月", kPage, 4920, 3120, 4410, 300},
    {K::Bound, "chkIntDpstModifySum", "活期存款利息允许修改积数", kPage, 4920, 3420, 4410, 300},

    {K::Label, "lblIntTaxAcct", "代扣利息税科目：", kPage, 240, 3840, 0, 0},
    {K::Bound, "TxtIntTaxAcct", nullptr, kPage, 1800, 3780, 1500, 300},
    {K::Button, "btnIntTaxAcct", nullptr, kPage, 3330, 3780, 300, 300},
    {K::Label, "lblIntTaxRate", "利息税率：", kPage, 4920, 3840, 0, 0},
    {K::Bound, "TxtIntTaxRate", nullptr, kPage, 5880, 3780, 1200, 300},
    {K::Label, "lblIntTaxPercent", "%", kPage, 7140, 3840, 0, 0},

    {K::Frame, "fraDiscount", "票据贴现贷款", kPage, 120, 4260, 9210, 1380},
    {K::Label, "lblDiscAmtAcct", "贴现本金科目：", "fraDiscount", 240, 420, 0, 0},
    {K::Bound, "txtDiscAmtAcct", nullptr, "fraDiscount", 1920, 360, 1500, 300},
    {K::Button, "btnDiscAmtAcct", nullptr, "fraDiscount", 3450, 360, 300, 300},
    {K::Label, "lblDiscInterAcct", "贴现利息科目：", "fraDiscount", 4800, 420, 0, 0},
    {K::Bound, "txtDiscInterAcct", nullptr, "fraDiscount", 6480, 360, 1500, 300},
    {K::Button, "btnDiscInterAcct", nullptr, "fraDiscount", 8010, 360, 300, 300},
    {K::Label, "lblDiscIntEarnAcct", "贴现利息收入科目：", "fraDiscount", 240, 900, 0, 0},
    {K::Bound, "txtDiscIntEarnAcct", nullptr, "fraDiscount", 1920, 840, 1500, 300},
    {K::Button, "btnDiscIntEarnAcct", nullptr, "fraDiscount", 3450, 840, 300, 300},
};

}  // namespace

void Build(com::Form& form, const std::string& page) {
  // Shown only: always checked, never enabled, never stored.
  auto* one_time = form.Add<com::CheckBox>("chkOneTimeLoanIntMethod");
  one_time->set_value(com::vbChecked);
  one_time->set_enabled(false);
  // row is a copy, so filling in the container never changes kRows.
  for (Placement row : kRows) {
    // The pointer stays valid through Place because page is a reference the caller holds for the
    // whole call.
    if (!row.container) row.container = page.c_str();
    // Each call gets a one-row range holding this row alone.
    Place(form, {&row, 1});
  }
}

void ApplyLanguageLayout(com::Form& form, bool english) {
  for (const Titled& t : kTitled) {
    auto& title = form.Get<com::Label>(t.title);
    // Outside English the titles size themselves to their text, and nothing else is changed.
    title.set_autosize(!english);
    if (!english) continue;
    ui::Rect r = title.rect();
    r.height = kEnglishTitleHeight;
    // The width follows the frame's current width, so the frames must already be placed when this
    // runs.
    r.width = form.Get<com::Control>(t.frame).rect().width - kEnglishTitleNarrower;
    title.set_rect(r);
  }
}

}  // namespace ledger::SettlementInterest
