/*
 * Positions every control of the system-parameters dialog from seven constant tables, one for the
 * form and one per page, which PlaceControls hands to Place in turn. Each row gives a kind, the
 * control, a caption, its container and four numbers that the rows show to be left, top, width and
 * height. For example, btnSave's left of 6780 is btnOK's 5340 plus its 1380 width and a 60 gap. A
 * container is either a tab page written as Stab(n) or stabGl(n), or a frame's name. Bound rows
 * pass nullptr as caption, and Borderless rows pass an empty one.
 */
#include "frmSystemProfilesPlacement.h"

#include "FormPlacement.h"
#include "frmSystemProfiles.h"

namespace ledger {
namespace {

using K = Placement::Kind;

// The form itself: the tab control, the alert and the buttons along the bottom.
constexpr Placement kForm[] = {
    {K::Bound, "Stab", nullptr, "", 120, 120, 9690, 6900},
    {K::Bound, "lblAdjustPeriodAlert", nullptr, "", 120, 7260, 4800, 300},
    {K::Bound, "btnOK", nullptr, "", 5340, 7200, 1380, 375},
    {K::Bound, "btnSave", nullptr, "", 6780, 7200, 1380, 375},
    {K::Bound, "btnClose", nullptr, "", 8220, 7200, 1380, 375},
};

// "系统"
constexpr Placement kSystem[] = {
    {K::Bound, "LbCompany", nullptr, "Stab(0)", 360, 900, 1500, 300},
    {K::Bound, "txtCompanyName", nullptr, "Stab(0)", 1920, 900, 7200, 300},
    {K::Bound, "lblCompanyAddress", nullptr, "Stab(0)", 360, 1440, 1500, 300},
    {K::Bound, "txtCompanyAddress", nullptr, "Stab(0)", 1920, 1440, 7200, 300},
    {K::Bound, "lblCompanyPhone", nullptr, "Stab(0)", 360, 1980, 1500, 300},
    {K::Bound, "txtCompanyPhone", nullptr, "Stab(0)", 1920, 1980, 7200, 300},
};

// "总账": the inner tab control and its "基本信息".
constexpr Placement kBasic[] = {
    {K::Bound, "stabGl", nullptr, "Stab(1)", 120, 480, 9450, 6300},
    {K::Bound, "lblCyNumber", nullptr, "stabGl(0)", 240, 600, 1740, 300},
    {K::Bound, "txtCyNumber", nullptr, "stabGl(0)", 2040, 600, 900, 300},
    {K::Bound, "lblCyName", nullptr, "stabGl(0)", 3000, 600, 720, 300},
    {K::Bound, "txtCyName", nullptr, "stabGl(0)", 3780, 600, 2400, 300},
    {K::Bound, "LBEarn", nullptr, "stabGl(0)", 240, 1020, 1740, 300},
    {K::Bound, "txtEarnAcct", nullptr, "stabGl(0)", 2040, 1020, 2400, 300},
    {K::Bound, "btnEarnAcct", nullptr, "stabGl(0)", 4500, 1020, 330, 300},
    {K::Bound, "lblEarnAssign", nullptr, "stabGl(0)", 240, 1440, 1740, 300},
    {K::Bound, "txtEarnAssignAcct", nullptr, "stabGl(0)", 2040, 1440, 2400, 300},
    {K::Bound, "btnEarnAssignAcct", nullptr, "stabGl(0)", 4500, 1440, 330, 300},
    {K::Bound, "lblQtyDefNum", nullptr, "stabGl(0)", 240, 1860, 1740, 300},
    {K::Bound, "IntQtyDefNum", nullptr, "stabGl(0)", 2040, 1860, 900, 300},
    {K::Bound, "chkClosePnl", nullptr, "stabGl(0)", 240, 2400, 4140, 300},
    {K::Bound, "chkTransCheckStart", nullptr, "stabGl(0)", 240, 2745, 4140, 300},
    {K::Bound, "ChkTransNo", nullptr, "stabGl(0)", 240, 3090, 4140, 300},
    {K::Bound, "chkEndBalDCByAcct", nullptr, "stabGl(0)", 240, 3435, 4140, 300},
    {K::Bound, "chkViewFullAcctName", nullptr, "stabGl(0)", 240, 3780, 4140, 300},
    {K::Bound, "ChkLdgViewItemNumber", nullptr, "stabGl(0)", 240, 4125, 4140, 300},
    {K::Bound, "ChkVchViewItemFullName", nullptr, "stabGl(0)", 240, 4470, 4140, 300},
    {K::Bound, "chkMcldgProfitBal", nullptr, "stabGl(0)", 4440, 2400, 4860, 300},
    {K::Bound, "chkQtySubShowModel", nullptr, "stabGl(0)", 4440, 2745, 4860, 300},
    {K::Bound, "ChkSubLdgViewPrevExp", nullptr, "stabGl(0)", 4440, 3090, 4860, 300},
    {K::Bound, "chkMcldgCostBal", nullptr, "stabGl(0)", 4440, 3435, 4860, 300},
    {K::Bound, "chkForbidUnclose", nullptr, "stabGl(0)", 4440, 3780, 4860, 300},
    {K::Bound, "ChkItemBalDcSet", nullptr, "stabGl(0)", 4440, 4125, 4860, 300},
    {K::Bound, "chkAdjustPeriodCheckStart", nullptr, "stabGl(0)", 4440, 4470, 4860, 300},
};

// "凭证": one column of options, three frames beside it.
constexpr Placement kVoucher[] = {
    {K::Bound, "ChkVchSameCurrency", nullptr, "stabGl(1)", 240, 540, 4020, 300},
    {K::Bound, "chkCheckBeforePost", nullptr, "stabGl(1)", 240, 885, 4020, 300},
    {K::Bound, "chkCashBeforePost", nullptr, "stabGl(1)", 240, 1230, 4020, 300},
    {K::Bound, "chkApproveBeforePost", nullptr, "stabGl(1)", 240, 1575, 4020, 300},
    {K::Bound, "chkExpEachEnt", nullptr, "stabGl(1)", 240, 1920, 4020, 300},
    {K::Bound, "ChkVchlistViewItem", nullptr, "stabGl(1)", 240, 2265, 4020, 300},
    {K::Bound, "ChkCashFlowPrf", nullptr, "stabGl(1)", 240, 2610, 4020, 300},
    {K::Bound, "ChkCashFlowItem", nullptr, "stabGl(1)", 240, 2955, 4020, 300},
    {K::Bound, "ChkGyVchEditStop", nullptr, "stabGl(1)", 240, 3300, 4020, 300},
    {K::Bound, "ChkCashBankZeroWarn", nullptr, "stabGl(1)", 240, 3645, 4020, 300},
    {K::Bound, "chkContactRed", nullptr, "stabGl(1)", 240, 3990, 4020, 300},
    {K::Bound, "chkSettle", nullptr, "stabGl(1)", 240, 4335, 4020, 300},
    {K::Bound, "ChkVchNoViewItemClasslName", nullptr, "stabGl(1)", 240, 4680, 4020, 300},
    {K::Bound, "ChkAcctFront", nullptr, "stabGl(1)", 240, 5025, 4020, 300},
    {K::Bound, "fraVchCheck", nullptr, "stabGl(1)", 4440, 480, 4680, 1080},
    {K::Bound, "ChkStopAllCheck", nullptr, "fraVchCheck", 240, 330, 4200, 300},
    {K::Bound, "ChkUseVchCheck", nullptr, "fraVchCheck", 240, 675, 4200, 300},
    {K::Bound, "fraVchDate", nullptr, "stabGl(1)", 4440, 1680, 4680, 1560},
    {K::Bound, "lblEndVoucherDate", nullptr, "fraVchDate", 240, 330, 1860, 300},
    {K::Bound, "IntEndVoucherDate", nullptr, "fraVchDate", 2160, 330, 720, 300},
    {K::Bound, "lblEndVoucherDay", nullptr, "fraVchDate", 2940, 330, 360, 300},
    {K::Bound, "lblVchInPutEndDate", nullptr, "fraVchDate", 240, 750, 1860, 300},
    {K::Bound, "intVchInPutEndDate", nullptr, "fraVchDate", 2160, 750, 720, 300},
    {K::Bound, "lblVchInPutEndDay", nullptr, "fraVchDate", 2940, 750, 360, 300},
    {K::Bound, "lblVchInPutMothDiff", nullptr, "fraVchDate", 240, 1170, 1860, 300},
    {K::Bound, "intVchInPutMothDiff", nullptr, "fraVchDate", 2160, 1170, 720, 300},
    {K::Bound, "fraVchNumber", nullptr, "stabGl(1)", 4440, 3360, 4680, 2160},
    {K::Bound, "chkSysNum", nullptr, "fraVchNumber", 240, 330, 4200, 300},
    {K::Bound, "chkNewVchCheckNumber", nullptr, "fraVchNumber", 240, 675, 4200, 300},
    {K::Bound, "chkNewVchUseNumber", nullptr, "fraVchNumber", 240, 1020, 4200, 300},
    {K::Bound, "ChkVchNumberSortByPeriod", nullptr, "fraVchNumber", 240, 1365, 4200, 300},
    {K::Bound, "chkVchGroupByYear", nullptr, "fraVchNumber", 240, 1710, 4200, 300},
};

// "预算": the three budget frames inside the budget-control frame; the two option groups of the
// period budget each sit in a frame without border of their own.
constexpr Placement kBudget[] = {
    {K::Bound, "ChkAcctBalView", nullptr, "stabGl(2)", 240, 600, 4500, 300},
    {K::Bound, "fraBudget", nullptr, "stabGl(2)", 240, 1080, 8820, 3360},
    {K::Bound, "fraBud", nullptr, "fraBudget", 240, 360, 2640, 1500},
    {K::Bound, "OptBud(0)", nullptr, "fraBud", 240, 330, 2160, 300},
    {K::Bound, "OptBud(1)", nullptr, "fraBud", 240, 675, 2160, 300},
    {K::Bound, "OptBud(2)", nullptr, "fraBud", 240, 1020, 2160, 300},
    {K::Bound, "fraYtdBud", nullptr, "fraBudget", 3000, 360, 2760, 2580},
    {K::Borderless, "fraYtd", "", "fraYtdBud", 120, 300, 2520, 720},
    {K::Bound, "OptYtd(0)", nullptr, "fraYtd", 120, 30, 2280, 300},
    {K::Bound, "OptYtd(1)", nullptr, "fraYtd", 120, 375, 2280, 300},
    {K::Borderless, "fraYtdBudLevel", "", "fraYtdBud", 120, 1140, 2520, 1080},
    {K::Bound, "OptYtdBud(0)", nullptr, "fraYtdBudLevel", 120, 30, 2280, 300},
    {K::Bound, "OptYtdBud(1)", nullptr, "fraYtdBudLevel", 120, 375, 2280, 300},
    {K::Bound, "OptYtdBud(2)", nullptr, "fraYtdBudLevel", 120, 720, 2280, 300},
    {K::Bound, "fraSignBud", nullptr, "fraBudget", 5880, 360, 2700, 1500},
    {K::Bound, "OptSignBud(0)", nullptr, "fraSignBud", 240, 330, 2220, 300},
    {K::Bound, "OptSignBud(1)", nullptr, "fraSignBud", 240, 675, 2220, 300},
    {K::Bound, "OptSignBud(2)", nullptr, "fraSignBud", 240, 1020, 2220, 300},
};

// "往来传递"; the load sets ChkUseCussent's width by language.
constexpr Placement kInterCompany[] = {
    {K::Bound, "ChkUseCussent", nullptr, "stabGl(3)", 240, 600, 3675, 300},
    {K::Bound, "fraSendType", nullptr, "stabGl(3)", 240, 1080, 4500, 1500},
    {K::Bound, "OptByDebit", nullptr, "fraSendType", 240, 330, 3900, 300},
    {K::Bound, "OptByCredit", nullptr, "fraSendType", 240, 675, 3900, 300},
    {K::Bound, "OptByall", nullptr, "fraSendType", 240, 1020, 3900, 300},
    {K::Bound, "ChkNotCloseOff", nullptr, "stabGl(3)", 240, 2760, 5400, 300},
};

// "会计期间"
constexpr Placement kCalendar[] = {
    {K::Bound, "lblPeriodCount", nullptr, "Stab(2)", 360, 840, 1620, 300},
    {K::Bound, "txtPeriodCount", nullptr, "Stab(2)", 2040, 840, 1200, 300},
    {K::Bound, "chkPeriodByMonth", nullptr, "Stab(2)", 360, 1260, 2880, 300},
    {K::Bound, "lblStartYear", nullptr, "Stab(2)", 360, 1680, 1620, 300},
    {K::Bound, "txtStartYear", nullptr, "Stab(2)", 2040, 1680, 1200, 300},
    {K::Bound, "lblStartPeriod", nullptr, "Stab(2)", 360, 2100, 1620, 300},
    {K::Bound, "txtStartPeriod", nullptr, "Stab(2)", 2040, 2100, 1200, 300},
    {K::Bound, "lblCurYear", nullptr, "Stab(2)", 360, 2520, 1620, 300},
    {K::Bound, "txtCurYear", nullptr, "Stab(2)", 2040, 2520, 1200, 300},
    {K::Bound, "lblCurPeriod", nullptr, "Stab(2)", 360, 2940, 1620, 300},
    {K::Bound, "txtCurPeriod", nullptr, "Stab(2)", 2040, 2940, 1200, 300},
    {K::Bound, "pp", nullptr, "Stab(2)", 3720, 840, 5400, 5520},
};

}  // namespace

// The tables run in a fixed order, and within each one a container is listed before what goes into
// it. Stab in kForm precedes all its pages, and stabGl in kBasic precedes the voucher, budget and
// inter-company tables. Each frame also precedes its options. Stacked options step down by 345, a
// 300 height plus a 45 gap, as in 2400, 2745, 3090.
void PlaceControls(frmSystemProfiles& form) {
  // The braced list is an initializer_list of spans that view the constexpr arrays without copying
  // their rows. ChkUseCussent's 3675 width from these rows is replaced at load by the
  // language-dependent width.
  for (std::span<const Placement> rows :
       {std::span<const Placement>(kForm), std::span<const Placement>(kSystem),
        std::span<const Placement>(kBasic), std::span<const Placement>(kVoucher),
        std::span<const Placement>(kBudget), std::span<const Placement>(kInterCompany),
        std::span<const Placement>(kCalendar)})
    Place(form, rows);
}

}  // namespace ledger
