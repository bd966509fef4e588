// The entries the full build's dialog binds, in its save order: the company data, the
// general-ledger options of its four sub-tabs, the budgets, the profit and distribution accounts,
// the settlement centre's options and the adjusting-period switch.
#include "ProfileBindings.h"

namespace ledger {
namespace {

using K = ProfileBinding::Kind;
using namespace rows;
// Short names for ProfileBinding's flag bits. They are or-ed into the seventh member of an entry:
// Plan rows carry kJS | kAlways, the ContrastSendType choice carries kAlways | kInt, and a 0 in
// that place sets no flag.
constexpr unsigned kJS = ProfileBinding::kSettlementCentre;
constexpr unsigned kAlways = ProfileBinding::kAlwaysWritten;
// In this table kInt appears only on the ContrastSendType choice, always together with kAlways.
constexpr unsigned kInt = ProfileBinding::kPassedAsNumber;
// In this table kGa is set only on EarnAccount and EarnAssignAccount.
constexpr unsigned kGa = ProfileBinding::kInstitutionText;

// Builds an SC entry for the plan-control keys. The key, kind, controls and default come from the
// caller. The fifth member stays empty, where other SC entries give a name such as
// ScGetIntTaxRate. The flags are always kJS | kAlways, and the two numbers and the last two
// strings stay 0 and empty.
ProfileBinding Plan(const char* key, K kind, std::vector<std::string> controls, const char* def) {
  // The default is passed on as the text given: "0" for SCUsePlan with its single check box, and
  // "2" for SCPlanControlRated, which binds three option buttons.
  return {"SC", key, kind, std::move(controls), "", def, kJS | kAlways, 0, 0, "", ""};
}

// Builds a fresh vector on every call; FullProfileBindings calls it only once. Entries keep the
// order in which they are written, so the place where a new entry is inserted decides where it
// falls among the others.
std::vector<ProfileBinding> Build() {
  // Most entries come from the helpers in rows. An entry is written out in braces where it needs
  // something those calls do not pass here: its own kind (CheckBeforePost, YtdBudType, Account,
  // Percentage, OverDueNum, CenterName), a name in the fifth member of a GL entry, the
  // kGroupControlled flag, or a last pair such as "Voucher", "RequireBrief". The brace order is:
  // section, key, kind, controls, that name, default, flags, two numbers, two strings. Choice
  // takes an optional name and flags after its controls. The settlement-centre choices add kJS
  // there, and the account-budget choices do not.
  std::vector<ProfileBinding> t{
      Company("CompanyName", "txtCompanyName"),
      Company("CompanyAddress", "txtCompanyAddress"),
      Company("CompanyPhone", "txtCompanyPhone"),

      {"GL", "CheckBeforePost", K::CheckBeforePost, {"chkCheckBeforePost"}, "GLGetCheckBeforePost",
       "0", 0, 0, 0, "Options", "CheckBeforePost"},
      GlFlag("VoucherSettleType", "chkSettle"),
      {"GL", "ExplanationEachEntry", K::Flag, {"chkExpEachEnt"}, "", "0", 0, 0, 0, "Voucher",
       "RequireBrief"},
      GlFlag("ClosePnl", "chkClosePnl"),
      GlFlag("McldgProfitBal", "chkMcldgProfitBal"),
      GlFlag("McldgCostBal", "chkMcldgCostBal"),
      GlFlag("AcctFront", "ChkAcctFront"),
      GlFlag("AcctBalView", "ChkAcctBalView"),
      GlFlag("VchSameCurrency", "ChkVchSameCurrency"),
      GlFlag("StopAllCheck", "ChkStopAllCheck"),
      GlFlag("UseVchCheck", "ChkUseVchCheck"),
      GlFlag("EndBalDCFormat", "chkEndBalDCByAcct"),
      GlFlag("ItemBalDcSet", "ChkItemBalDcSet"),
      GlFlag("VchGroupByYear", "chkVchGroupByYear"),
      GlFlag("NewVchUseNumber", "chkNewVchUseNumber"),
      GlFlag("VchNumberSortByPeriod", "ChkVchNumberSortByPeriod"),
      GlFlag("NewVchCheckNumber", "chkNewVchCheckNumber"),
      GlFlag("ViewFullAcctName", "chkViewFullAcctName"),
      GlFlag("SubLdgViewPrevExp", "ChkSubLdgViewPrevExp"),
      GlFlag("QtySubShowModel", "chkQtySubShowModel"),
      GlFlag("VchViewItemFullName", "ChkVchViewItemFullName"),
      GlFlag("CashBankZeroWarn", "ChkCashBankZeroWarn"),
      GlFlag("CashFlowItem", "ChkCashFlowItem"),
      GlFlag("CashFlowPrf", "ChkCashFlowPrf"),
      GlFlag("LdgViewItemNumber", "ChkLdgViewItemNumber"),
      {"GL", "TransCheckStart", K::Flag, {"chkTransCheckStart"}, "", "0",
       ProfileBinding::kGroupControlled, 0, 0, "", ""},
      GlFlag("TransNo", "ChkTransNo"),
      GlNumber("QtyDefNum", "IntQtyDefNum", 0, 99),
      GlNumber("EndVoucherDate", "IntEndVoucherDate", 0, 31),
      GlNumber("VchInPutEndDate", "intVchInPutEndDate", 0, 31),
      GlNumber("VchInPutMothDiff", "intVchInPutMothDiff", -10, 10),
      GlFlag("VchlistViewItem", "ChkVchlistViewItem"),
      GlFlag("GyVchEditStop", "ChkGyVchEditStop"),
      GlFlag("ForbidUncloseMultiYear", "chkForbidUnclose"),
      GlFlag("UseCussent", "ChkUseCussent"),
      GlFlag("NotCloseOff", "ChkNotCloseOff"),
      Choice("GL", "ContrastSendType", {"OptByDebit", "OptByCredit", "OptByall"}, "",
             kAlways | kInt),
      GlDirect("CashBeforePost", "chkCashBeforePost"),
      GlDirect("SysNum", "chkSysNum"),
      GlDirect("ContactRed", "chkContactRed"),
      GlFlag("VchNoViewItemClasslName", "ChkVchNoViewItemClasslName"),
      GlDirect("ApproveBeforePost", "chkApproveBeforePost"),
      Choice("GL", "NoOverBud", OptionArray("OptBud", 3)),
      Choice("GL", "NoOverYtdBud", OptionArray("OptYtdBud", 3)),
      {"GL", "NoOverYtdBudType", K::YtdBudType, OptionArray("OptYtd", 2), "", "0", 0, 0, 0, "", ""},
      Choice("GL", "NoOverSignBud", OptionArray("OptSignBud", 3)),

      // The account-budget frame is read and saved in every sub-system.
      Choice("SC", "NoOverAcctYtdBud", OptionArray("OptAcctYtdBud", 3)),
      {"SC", "NoOverAcctYtdBudType", K::YtdBudType, OptionArray("OptAcctYtd", 2), "", "0", 0, 0, 0,
       "", ""},

      {"GL", "EarnAccount", K::Account, {"txtEarnAcct"}, "GLGetEarnAccount", "", kGa, 0, 0, "", ""},
      {"GL", "EarnAssignAccount", K::Account, {"txtEarnAssignAcct"}, "GLGetEarnAssignAccount", "",
       kGa, 0, 0, "", ""},

      {"SC", "SCIntTaxRate", K::Percentage, {"TxtIntTaxRate"}, "ScGetIntTaxRate", "0", kJS, 0, 0, "",
       ""},
      ScAccount("SCIntTaxAcct", "TxtIntTaxAcct", "ScGetIntTaxAcct"),
      ScAccount("SCDiscAmtAcct", "txtDiscAmtAcct", "ScGetDiscAmtAcct"),
      ScAccount("SCDiscinterAcct", "txtDiscInterAcct", "ScGetDiscInterAcct"),
      ScAccount("SCDiscIntEarnAcct", "txtDiscIntEarnAcct", "ScGetDiscIntEarnAcct"),
      ScFlag("SCStatIntCalWhole", "chkStatIntCalWhole", "SCStatIntCalWhole"),
      ScFlag("SCBillAutoVch", "chkBillAutoVch", "SCGetBillAutoVch"),
      ScFlag("SCIntAutoVch", "chkIntAutoVch", "SCGetIntAutoVch"),
      ScFlag("SCVoucherAfterBank", "chkVoucherAfterBank", "SCGetVoucherAfterBank"),
      ScFlag("SCReveiveTransferBillFromBank", "chkReveiveTransferBillFromBank",
             "SCGetReveiveTransferBillFromBank"),
      ScFlag("SCPreIntCalDpst", "chkPreIntCalDpst", "SCGetPreIntCalDpst"),
      ScFlag("SCPreIntCalLoan", "chkPreIntCalLoan", "SCGetPreIntCalLoan"),
      ScFlag("SCPreIntCalStat", "chkPreIntCalStat", "SCGetPreIntCalStat"),
      ScFlag("SCIntSaveAutoCheck", "chkIntSaveAutoCheck", "ScGetIntSaveAutoCheck"),
      ScFlag("SCConsignSaveAutoCheck", "chkConsignSaveAutoCheck", "ScGetConsignSaveAutoCheck"),
      ScFlag("SCDailyEnd", "chkDailyEnd", "ScGetDailyEnd"),
      ScFlag("SCIntToOneVch", "chkIntToOneVch", "ScGetIntToOneVch"),
      ScFlag("SCSettOneVch", "ChkSettOneVch", "ScGetSettOneVch"),
      ScFlag("SCSettOneVchWithoutDebit", "ChkSettOneVchWithoutDebit", "ScGetSettOneVchWithoutDebit"),
      ScFlag("SCSettOneVchWithoutCredit", "ChkSettOneVchWithoutCredit",
             "ScGetSettOneVchWithoutCredit"),
      ScFlag("SCSettOneVchWithoutDebitPay", "ChkSettOneVchWithoutDebitPayBill",
             "ScGetSettOneVchWithoutDebitPayBill"),
      ScFlag("SCSettOneVchWithoutCreditRec", "ChkSettOneVchWithoutCreditRecBill",
             "ScGetSettOneVchWithoutCreditRecBill"),
      ScFlag("SCAcctBalStop", "ChkAcctBalStop", "ScGetAcctBalStop"),
      ScFlag("SCForbidHistory", "chkForbidHistory", "ScGetForbidHistory"),
      ScFlag("SCIntMultiSaveNoVch", "chkIntMultiSaveNoVch", "ScGetIntMultiSaveNoVch"),
      Choice("SC", "SCActionForOverDue", OptionArray("optOverDue", 3), "ScGetActionForOverDue", kJS),
      Choice("SC", "SCRtLongLoanIntMethod", OptionArray("optLongTermLoanInt", 3),
             "ScGetRtLongLoanIntMethod", kJS),
      Choice("SC", "SCRtShortLoanIntMethod", OptionArray("optShortTermLoanInt", 3),
             "ScGetRtShortLoanIntMethod", kJS),
      Choice("SC", "SCRtStatIntMethod", OptionArray("optStatedDepositInt", 3),
             "ScGetRtStatIntMethod", kJS),
      ScFlag("SCLongTermLoanMidCal", "chkLongTermLoanMidCal", "ScGetLongTermLoanMidCal"),
      ScFlag("SCOneTimeLoanMidCal", "chkOneTimeLoanMidCal", "ScGetOneTimeLoanMidCal"),
      ScFlag("SCChangeRenewAcct", "chkChangeRenewAcct", "ScGetChangeRenewAcct"),
      ScFlag("SCIntDpstModifySum", "chkIntDpstModifySum", "ScGetIntDpstModifySum"),
      ScFlag("SCMakeVchInLoanExt", "ChkMakeVchInLoanExt", "ScGetMakeVchInLoanExt"),
      ScFlag("SCMakeVchInReStat", "chkMakeVchInReStat", "ScGetMakeVchInReStat"),
      ScFlag("SCOverDue180", "ChkOverDue180", "ScGetOverDue180"),
      {"SC", "SCOverDueNum", K::OverDueNum, {"txtOverDueNum"}, "ScGetOverDueNum", "-1", kJS, 0, 0,
       "", ""},
      ScFlag("SCPayBillVch", "chkPayBillVch", "ScGetPayBillVch"),
      ScFlag("SCTransferBillVch", "chkTransferBillVch", "ScGetTransferBillVch"),
      ScFlag("SCBankBillVch", "chkBankBillVch", ""),
      ScFlag("SCBankBillSuccessAutoVch", "chkBankBillSuccessAutoVch", ""),
      ScFlag("SCGUIBankBillVch", "chkGUIBankBillVch", ""),
      ScFlag("SCStrikeRed", "ChkStrikeRed", "ScGetStrikeRed"),
      ScFlag("SCSettAcntSel", "chkSettAcntSel", "ScGetSettAcntSel"),
      ScFlag("SCPayNoteReCheck", "ChkPayNoteReCheck", "ScGetPayNoteReCheck"),
      ScFlag("SCInSettNoteReCheck", "ChkInSettNoteReCheck", "ScGetInSettNoteReCheck"),
      ScFlag("SCInSettReCheck", "ChkInSettReCheck", "ScGetInSettReCheck"),
      ScFlag("SCPayReCheck", "ChkPayReCheck", "ScGetPayReCheck"),
      ScFlag("SCAutoVchNotDblChk", "chkAutoVchNotDblChk", "ScGetAutoVchNotDblChk"),
      ScFlag("SCForIntMakeNow", "chkForIntMakeNow", "ScGetForIntMakeNow"),
      ScFlag("SCIntCalByBill", "ChkIntCalByBill", "ScGetIntCalByBill"),
      ScNumber("SCMaxLoanExt", "intMaxLoanExt", "SCGetMaxLoanExt"),
      ScNumber("SCMaxRtStat", "intMaxRtStat", "SCGetMaxRtStat"),
      {"SC", "SCCenterName", K::CenterName, {"txtCenterName"}, "", "结算中心", kJS, 0, 0, "", ""},
      Plan("SCUsePlan", K::UsePlan, {"ChkUsePlan"}, "0"),
      Plan("SCPlanControlRated", K::PlanRated, {"optNoCheck", "optWarn", "optStop"}, "2"),
      Plan("SCPlanControlByBill", K::PlanByBill, {"optByVch", "optByBill"}, "1"),
      Plan("SCPlanControlByCurrency", K::PlanByCurrency, {"optByCurr", "optByConvert"}, "0"),
      Plan("SCPlanControlCourse", K::PlanCourse, {"IntTextCourse", "optCust", "optNotLimit"}, "7"),

      GlFlag("AdjustPeriodCheck", "chkAdjustPeriodCheckStart"),
  };
  // Returned by value; the local vector is moved out or elided rather than copied.
  return t;
}

}  // namespace

// Edition stores this function itself as profile_bindings, so the table is built only when this
// function is first called, not when the edition is made.
const std::vector<ProfileBinding>& FullProfileBindings() {
  // Built on the first call under thread-safe static initialisation and kept until the program
  // ends. The returned reference therefore never dangles, and every caller sees the same entries.
  static const std::vector<ProfileBinding> table = Build();
  return table;
}

}  // namespace ledger
