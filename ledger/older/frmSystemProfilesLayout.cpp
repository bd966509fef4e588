// The older build's system-parameters dialog on screen: five tabs in a dialog of 7605 x 5805
// twips, every caption fixed in Chinese, each control in its frame or on its tab page.
#include "frmSystemProfilesLayout.h"

#include "FormPlacement.h"

namespace ledger::older {
namespace {

using K = Placement::Kind;

// Stab and the three buttons sit directly on the form, with an empty container. Stab runs from y
// 60 to 5100, and the buttons start at 5160, just below it. They are 1200 wide at a 1260 step
// (3600, 4860, 6120), so the last ends at 7320, inside Stab's right edge at 60 + 7365 = 7425.
constexpr Placement kForm[] = {
    {K::Bound, "Stab", nullptr, "", 60, 60, 7365, 5040},
    {K::Bound, "btnOK", nullptr, "", 3600, 5160, 1200, 330},
    {K::Bound, "btnSave", nullptr, "", 4860, 5160, 1200, 330},
    {K::Bound, "btnClose", nullptr, "", 6120, 5160, 1200, 330},
};

// "系统"
constexpr Placement kSystem[] = {
    {K::Label, "LbCompany", "公司名称：", "Stab(0)", 360, 960, 0, 0},
    {K::Bound, "txtCompanyName", nullptr, "Stab(0)", 1560, 900, 5400, 300},
    {K::Label, "lblCompanyAddress", "地址：", "Stab(0)", 360, 1500, 0, 0},
    {K::Bound, "txtCompanyAddress", nullptr, "Stab(0)", 1560, 1440, 5400, 300},
    {K::Label, "lblCompanyPhone", "电话：", "Stab(0)", 360, 2040, 0, 0},
    {K::Bound, "txtCompanyPhone", nullptr, "Stab(0)", 1560, 1980, 5400, 300},
};

// "总账": one page; two columns of options above the three frames.
constexpr Placement kGeneralLedger[] = {
    {K::Label, "lblCyNumber", "记账本位币代码：", "Stab(1)", 120, 540, 0, 0},
    {K::Bound, "txtCyNumber", nullptr, "Stab(1)", 1620, 480, 600, 300},
    {K::Label, "lblCyName", "名称：", "Stab(1)", 2280, 540, 0, 0},
    {K::Bound, "txtCyName", nullptr, "Stab(1)", 2880, 480, 1500, 300},
    {K::Label, "lblQtyDefNum", "数量单价位数：", "Stab(1)", 4560, 540, 0, 0},
    {K::Bound, "IntQtyDefNum", nullptr, "Stab(1)", 5880, 480, 600, 300},
    {K::Label, "LBEarn", "本年利润科目：", "Stab(1)", 120, 900, 0, 0},
    {K::Bound, "txtEarnAcct", nullptr, "Stab(1)", 1620, 840, 2340, 300},
    {K::Bound, "btnEarnAcct", nullptr, "Stab(1)", 3990, 840, 300, 300},
    {K::Label, "lblEndVoucherDate", "凭证结账日：", "Stab(1)", 4560, 900, 0, 0},
    {K::Bound, "IntEndVoucherDate", nullptr, "Stab(1)", 5880, 840, 600, 300},
    {K::Label, "lblEndVoucherDay", "(日/月)", "Stab(1)", 6540, 900, 0, 0},

    {K::Bound, "chkCheckBeforePost", "凭证过账前必需审核", "Stab(1)", 60, 1230, 3600, 240},
    {K::Bound, "chkNewVchUseNumber", "新增凭证自动填补断号", "Stab(1)", 60, 1485, 3600, 240},
    {K::Bound, "chkNewVchCheckNumber", "新增凭证检查凭证号", "Stab(1)", 60, 1740, 3600, 240},
    {K::Bound, "ChkCashBankZeroWarn", "现金银行存款赤字报警", "Stab(1)", 60, 1995, 3600, 240},
    {K::Bound, "chkTransCheckStart", "启用往来业务核销", "Stab(1)", 60, 2250, 3600, 240},
    {K::Bound, "ChkTransNo", "往来科目必需录入业务编号", "Stab(1)", 60, 2505, 3600, 240},
    {K::Bound, "ChkAcctFront", "科目显示名称在前", "Stab(1)", 60, 2760, 3600, 240},
    {K::Bound, "ChkGyVchEditStop", "不允许修改/删除(工/商)业务系统凭证", "Stab(1)", 60, 3015, 3600,
     240},
    {K::Bound, "ChkVchNumberSortByPeriod", "凭证号按期间统一排序", "Stab(1)", 60, 3270, 3600, 240},
    {K::Bound, "ChkCashFlowPrf", "录入凭证时指定现金流量附表项目", "Stab(1)", 60, 3525, 3600, 240},
    {K::Bound, "chkClosePnl", "结账要求损益类科目余额为零", "Stab(1)", 60, 3780, 3600, 240},
    {K::Bound, "chkSettle", "银行存款科目必需输入结算方式和结算号", "Stab(1)", 3660, 1230, 3660,
     240},
    {K::Bound, "ChkAcctBalView", "显示科目最新余额、预算额", "Stab(1)", 3660, 1485, 3660, 240},
    {K::Bound, "chkEndBalDCByAcct", "账簿余额方向与科目设置的余额方向相同", "Stab(1)", 3660, 1740,
     3660, 240},
    {K::Bound, "chkViewFullAcctName", "明细账科目显示所有名称", "Stab(1)", 3660, 1995, 3660, 240},
    {K::Bound, "ChkCashFlowItem", "现金流量科目必须输入现金流量项目", "Stab(1)", 3660, 2250, 3660,
     240},
    {K::Bound, "ChkLdgViewItemNumber", "账簿核算项目名称显示相应代码", "Stab(1)", 3660, 2505, 3660,
     240},
    {K::Bound, "ChkVchViewItemFullName", "凭证/明细账分级显示核算项目名称", "Stab(1)", 3660, 2760,
     3660, 240},
    {K::Bound, "ChkVchSameCurrency", "凭证分账制", "Stab(1)", 3660, 3015, 3660, 240},
    {K::Bound, "chkExpEachEnt", "每条凭证分录必需有摘要", "Stab(1)", 3660, 3270, 3660, 240},
    {K::Bound, "chkVchGroupByYear", "凭证号按年度排列", "Stab(1)", 3660, 3525, 3660, 240},
    // Loaded and saved, never shown.
    {K::Bound, "ChkSettNotEnt", "出纳付款在出纳结算系统中实现", "Stab(1)", 3660, 3780, 3660, 240},

    {K::Frame, "fraVchCheck", "凭证审核", "Stab(1)", 120, 4080, 1740, 900},
    {K::Bound, "ChkStopAllCheck", "禁止成批审核", "fraVchCheck", 120, 270, 1500, 240},
    {K::Bound, "ChkUseVchCheck", "必需双敲审核", "fraVchCheck", 120, 570, 1500, 240},
    {K::Frame, "fraBud", "科目余额预算", "Stab(1)", 1920, 4080, 1500, 900},
    {K::Bound, "OptBud(0)", "不检查", "fraBud", 120, 240, 1260, 210},
    {K::Bound, "OptBud(1)", "警告", "fraBud", 120, 450, 1260, 210},
    {K::Bound, "OptBud(2)", "禁止使用", "fraBud", 120, 660, 1260, 210},
    {K::Frame, "fraYtdBud", "科目发生额预算", "Stab(1)", 3480, 4080, 3780, 900},
    {K::Borderless, "fraYtd", "", "fraYtdBud", 60, 210, 1860, 660},
    {K::Bound, "OptYtd(0)", "每期发生额预算", "fraYtd", 60, 30, 1740, 240},
    {K::Bound, "OptYtd(1)", "累计发生额预算", "fraYtd", 60, 300, 1740, 240},
    {K::Borderless, "fraYtdBudLevel", "", "fraYtdBud", 1980, 210, 1740, 660},
    {K::Bound, "OptYtdBud(0)", "不检查", "fraYtdBudLevel", 60, 0, 1320, 210},
    {K::Bound, "OptYtdBud(1)", "警告", "fraYtdBudLevel", 60, 210, 1320, 210},
    {K::Bound, "OptYtdBud(2)", "禁止使用", "fraYtdBudLevel", 60, 420, 1320, 210},
};

// "会计期间"
constexpr Placement kCalendar[] = {
    {K::Label, "lblPeriodCount", "会计期间数：", "Stab(2)", 240, 900, 0, 0},
    {K::Bound, "txtPeriodCount", nullptr, "Stab(2)", 1680, 840, 1080, 300},
    {K::Bound, "chkPeriodByMonth", nullptr, "Stab(2)", 240, 1260, 2520, 300},
    {K::Label, "lblStartYear", "启用会计年度：", "Stab(2)", 240, 1740, 0, 0},
    {K::Bound, "txtStartYear", nullptr, "Stab(2)", 1680, 1680, 1080, 300},
    {K::Label, "lblStartPeriod", "启用会计期间：", "Stab(2)", 240, 2160, 0, 0},
    {K::Bound, "txtStartPeriod", nullptr, "Stab(2)", 1680, 2100, 1080, 300},
    {K::Label, "lblCurYear", "当前会计年度：", "Stab(2)", 240, 2580, 0, 0},
    {K::Bound, "txtCurYear", nullptr, "Stab(2)", 1680, 2520, 1080, 300},
    {K::Label, "lblCurPeriod", "当前会计期间：", "Stab(2)", 240, 3000, 0, 0},
    {K::Bound, "txtCurPeriod", nullptr, "Stab(2)", 1680, 2940, 1080, 300},
    {K::Bound, "pp", nullptr, "Stab(2)", 3000, 840, 4200, 4020},
};

// "业务": the settlement centre's operation options, its interest method and the bank link.
constexpr Placement kBusiness[] = {
    {K::Label, "lblMaxLoanExt", "贷款最大展期次数：", "Stab(3)", 120, 540, 0, 0},
    {K::Bound, "intMaxLoanExt", nullptr, "Stab(3)", 1800, 480, 600, 300},
    {K::Label, "lblMaxRtStat", "定期存款最大解活次数：", "Stab(3)", 3780, 540, 0, 0},
    {K::Bound, "intMaxRtStat", nullptr, "Stab(3)", 5820, 480, 600, 300},

    {K::Bound, "chkIntToOneVch", "成批计息时各利息单汇总生成一张一借多贷（多借一贷）的凭证",
     "Stab(3)", 120, 840, 7140, 225},
    {K::Bound, "ChkSettOneVch", "资金结算单汇总生成一张一借多贷（多借一贷）的凭证", "Stab(3)", 120,
     1080, 7140, 225},
    {K::Bound, "chkForbidHistory", "禁止输入历史资料", "Stab(3)", 120, 1320, 3600, 225},
    {K::Bound, "chkDailyEnd", "进行日结控制", "Stab(3)", 3780, 1320, 3480, 225},
    {K::Bound, "chkIntSaveAutoCheck", "利息单保存时自动审核利息、凭证", "Stab(3)", 120, 1560, 3600,
     225},
    {K::Bound, "chkSettAcntSel", "资金结算单的账号按账号科目选择", "Stab(3)", 3780, 1560, 3480,
     225},
    {K::Bound, "ChkStrikeRed", "预提利息的冲账凭证采用红字", "Stab(3)", 120, 1800, 3600, 225},
    {K::Bound, "ChkPayReCheck", "资金结算付款单需要审批", "Stab(3)", 3780, 1800, 3480, 225},
    {K::Bound, "chkMakeVchInReStat", "定期存款续存生成凭证", "Stab(3)", 120, 2040, 3600, 225},
    {K::Bound, "chkForIntMakeNow", "外币利息单生成时用现行汇率", "Stab(3)", 3780, 2040, 3480, 225},
    {K::Bound, "ChkMakeVchInLoanExt", "贷款展期生成凭证", "Stab(3)", 120, 2280, 3600, 225},
    {K::Bound, "chkIntMultiSaveNoVch", "利息单成批保存时不显示凭证", "Stab(3)", 3780, 2280, 3480,
     225},
    {K::Bound, "ChkAcctBalStop", "活期账号禁止透支", "Stab(3)", 120, 2520, 3600, 225},
    {K::Bound, "chkBillAutoVch", "业务单据保存时不即时生成凭证", "Stab(3)", 3780, 2520, 3480, 225},
    {K::Bound, "ChkOverDue180", "贷款应收利息逾期180天以上记表外", "Stab(3)", 120, 2760, 3600, 225},
    {K::Bound, "ChkPayNoteReCheck", "资金结算付款通知单需要审批", "Stab(3)", 3780, 2760, 3480, 225},
    {K::Bound, "chkAutoVchNotDblChk", "机制凭证不进行双敲审核", "Stab(3)", 120, 3000, 3600, 225},
    {K::Bound, "chkConsignSaveAutoCheck", "托收保存时自动审核凭证", "Stab(3)", 3780, 3000, 3480,
     225},
    // Loaded and saved, never shown.
    {K::Bound, "chkIntAutoVch", "利息单据保存时不即时生成凭证", "Stab(3)", 120, 3240, 3600, 225},

    {K::Frame, "fraIntMethod", "贷款计息方法", "Stab(3)", 120, 3300, 3600, 810},
    {K::Bound, "optStatedInOneYear", "一年一定计息", "fraIntMethod", 120, 240, 1560, 240},
    {K::Bound, "optTimely", "分段计息", "fraIntMethod", 1800, 240, 1320, 240},
    {K::Label, "lblYearRateStartDate", "一年一定开始日期：", "fraIntMethod", 120, 570, 0, 0},
    {K::Bound, "dtpYearRateStartDate", nullptr, "fraIntMethod", 1800, 510, 1680, 270},
    {K::Frame, "fraOverDue", "账号有逾期贷款时贷款录入", "Stab(3)", 3780, 3300, 3480, 810},
    {K::Bound, "optOverDue(0)", "继续", "fraOverDue", 120, 240, 900, 240},
    {K::Bound, "optOverDue(1)", "询问是否继续", "fraOverDue", 1080, 240, 1560, 240},
    {K::Bound, "optOverDue(2)", "重新输入", "fraOverDue", 120, 510, 1260, 240},

    {K::Frame, "fraAcctYtdBud", "账号科目发生额预算", "Stab(3)", 120, 4170, 3600, 810},
    {K::Borderless, "fraAcctYtd", "", "fraAcctYtdBud", 60, 210, 3480, 270},
    {K::Bound, "OptAcctYtd(0)", "每期发生额预算", "fraAcctYtd", 60, 0, 1680, 240},
    {K::Bound, "OptAcctYtd(1)", "累计发生额预算", "fraAcctYtd", 1740, 0, 1680, 240},
    {K::Borderless, "fraAcctYtdBudLevel", "", "fraAcctYtdBud", 60, 510, 3480, 270},
    {K::Bound, "OptAcctYtdBud(0)", "不检查", "fraAcctYtdBudLevel", 60, 0, 1080, 240},
    {K::Bound, "OptAcctYtdBud(1)", "警告", "fraAcctYtdBudLevel", 1200, 0, 900, 240},
    {K::Bound, "OptAcctYtdBud(2)", "禁止使用", "fraAcctYtdBudLevel", 2160, 0, 1200, 240},
    {K::Frame, "fraCMB", "招行提交信息", "Stab(3)", 3780, 4170, 3480, 810},
    {K::Label, "lblCMBIP", "IP地址", "fraCMB", 120, 300, 0, 0},
    {K::Bound, "txtCMBIP", nullptr, "fraCMB", 780, 240, 1800, 270},
    {K::Label, "lblCMBPort", "端口", "fraCMB", 120, 570, 0, 0},
    {K::Bound, "txtCMBPort", nullptr, "fraCMB", 780, 510, 720, 270},
};

// "利息": the settlement centre's interest controls, narrowed to this dialog.
constexpr Placement kInterest[] = {
    {K::Bound, "fraShortTermLoanInt", nullptr, "Stab(4)", 120, 420, 2340, 1380},
    {K::Bound, "lblShortTermLoanInt", nullptr, "fraShortTermLoanInt", 100, 200, 1800, 180},
    {K::Bound, "optShortTermLoanInt(0)", nullptr, "fraShortTermLoanInt", 120, 480, 2100, 270},
    {K::Bound, "optShortTermLoanInt(1)", nullptr, "fraShortTermLoanInt", 120, 780, 2100, 270},
    {K::Bound, "optShortTermLoanInt(2)", nullptr, "fraShortTermLoanInt", 120, 1080, 2100, 270},
    {K::Bound, "fraLongTermLoanInt", nullptr, "Stab(4)", 2520, 420, 2340, 1380},
    {K::Bound, "lblLongTermLoanInt", nullptr, "fraLongTermLoanInt", 100, 200, 1800, 180},
    {K::Bound, "optLongTermLoanInt(0)", nullptr, "fraLongTermLoanInt", 120, 480, 2100, 270},
    {K::Bound, "optLongTermLoanInt(1)", nullptr, "fraLongTermLoanInt", 120, 780, 2100, 270},
    {K::Bound, "optLongTermLoanInt(2)", nullptr, "fraLongTermLoanInt", 120, 1080, 2100, 270},
    {K::Bound, "fraStatedDepositInt", nullptr, "Stab(4)", 4920, 420, 2340, 1380},
    {K::Bound, "lblStatedDepositInt", nullptr, "fraStatedDepositInt", 100, 200, 1440, 180},
    {K::Bound, "optStatedDepositInt(0)", nullptr, "fraStatedDepositInt", 120, 480, 2100, 270},
    {K::Bound, "optStatedDepositInt(1)", nullptr, "fraStatedDepositInt", 120, 780, 2100, 270},
    {K::Bound, "optStatedDepositInt(2)", nullptr, "fraStatedDepositInt", 120, 1080, 2100, 270},

    {K::Bound, "chkOneTimeLoanIntMethod", nullptr, "Stab(4)", 120, 1920, 4080, 255},
    {K::Bound, "chkOneTimeLoanMidCal", nullptr, "Stab(4)", 120, 2190, 4080, 255},
    {K::Bound, "chkLongTermLoanMidCal", nullptr, "Stab(4)", 120, 2460, 4080, 255},
    {K::Bound, "chkChangeRenewAcct", nullptr, "Stab(4)", 120, 2730, 4080, 255},
    {K::Bound, "ChkIntCalByBill", nullptr, "Stab(4)", 120, 3000, 4080, 255},
    {K::Bound, "chkPreIntCalDpst", nullptr, "Stab(4)", 4260, 1920, 3000, 255},
    {K::Bound, "chkPreIntCalLoan", nullptr, "Stab(4)", 4260, 2190, 3000, 255},
    {K::Bound, "chkPreIntCalStat", nullptr, "Stab(4)", 4260, 2460, 3000, 255},
    {K::Bound, "chkStatIntCalWhole", nullptr, "Stab(4)", 4260, 2730, 3000, 255},
    {K::Bound, "chkIntDpstModifySum", nullptr, "Stab(4)", 4260, 3000, 3000, 255},

    {K::Bound, "lblIntTaxAcct", nullptr, "Stab(4)", 120, 3390, 1440, 180},
    {K::Bound, "TxtIntTaxAcct", nullptr, "Stab(4)", 1620, 3330, 1500, 300},
    {K::Bound, "btnIntTaxAcct", nullptr, "Stab(4)", 3150, 3330, 300, 300},
    {K::Bound, "lblIntTaxRate", nullptr, "Stab(4)", 4260, 3390, 900, 180},
    {K::Bound, "TxtIntTaxRate", nullptr, "Stab(4)", 5220, 3330, 1200, 300},
    {K::Bound, "lblIntTaxPercent", nullptr, "Stab(4)", 6480, 3390, 90, 180},

    {K::Bound, "fraDiscount", nullptr, "Stab(4)", 120, 3720, 7140, 1200},
    {K::Bound, "lblDiscAmtAcct", nullptr, "fraDiscount", 120, 420, 1260, 180},
    {K::Bound, "txtDiscAmtAcct", nullptr, "fraDiscount", 1440, 360, 1500, 300},
    {K::Bound, "btnDiscAmtAcct", nullptr, "fraDiscount", 2970, 360, 300, 300},
    {K::Bound, "lblDiscInterAcct", nullptr, "fraDiscount", 3600, 420, 1260, 180},
    {K::Bound, "txtDiscInterAcct", nullptr, "fraDiscount", 4920, 360, 1500, 300},
    {K::Bound, "btnDiscInterAcct", nullptr, "fraDiscount", 6450, 360, 300, 300},
    {K::Bound, "lblDiscIntEarnAcct", nullptr, "fraDiscount", 120, 840, 1620, 180},
    {K::Bound, "txtDiscIntEarnAcct", nullptr, "fraDiscount", 1800, 780, 1500, 300},
    {K::Bound, "btnDiscIntEarnAcct", nullptr, "fraDiscount", 3330, 780, 300, 300},
};

}  // namespace

// Sizes the dialog, then places the six tables in order: form, company, general ledger, calendar,
// business and interest. kForm goes first because it positions Stab, whose pages Stab(0) to
// Stab(4) the other tables name as containers; frames are listed before the controls placed in
// them. The widest rows fit inside Stab: business rows end at 3780 + 3480 = 7260, and interest
// rows end at 120 + 7140 = 7260.
void PlaceControls(com::Form& form) {
  // The button row ends at 5160 + 330 = 5490, inside the 5805-twip height set here.
  form.set_rect({0, 0, 7605, 5805});
  // Each fixed-size array is wrapped in a std::span, so one Place call serves tables of any
  // length.
  for (std::span<const Placement> rows :
       {std::span<const Placement>(kForm), std::span<const Placement>(kSystem),
        std::span<const Placement>(kGeneralLedger), std::span<const Placement>(kCalendar),
        std::span<const Placement>(kBusiness), std::span<const Placement>(kInterest)})
    Place(form, rows);
}

}  // namespace ledger::older
