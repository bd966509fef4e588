// The entries the older build's dialog binds, in its save order: the company data first, the
// general-ledger options of its one general-ledger page, the account budget, and the settlement
// centre's operation and interest options with the bank link's address.
#include "ProfileBindings.h"

namespace ledger {
namespace {

using K = ProfileBinding::Kind;
using namespace rows;

// Each row names a sub-system, a profile key, a kind, the bound controls and the getter the load
// uses. GlNumber rows carry limits, such as 0 to 99 for the quantity digits and 0 to 31 for the
// day voucher entry closes. Rows for the SC interest and operation options carry
// ProfileBinding::kSettlementCentre; the two account-budget rows do not. The 15 and 4 on the
// bank-link rows match BankLinkAddress: four 3-digit parts with three dots make 15 characters, and
// a port has at most 4 digits.
std::vector<ProfileBinding> Build() {
  // Returned by value into the static in OlderProfileBindings, so this runs only on the first
  // call.
  return {
      // Tab 0 checks and trims these; without them here its edits were lost.
      Company("CompanyName", "txtCompanyName"),
      Company("CompanyAddress", "txtCompanyAddress"),
      Company("CompanyPhone", "txtCompanyPhone"),

      {"GL", "CheckBeforePost", K::CheckBeforePost, {"chkCheckBeforePost"}, "GLGetCheckBeforePost",
       "0", 0, 0, 0, "Options", "CheckBeforePost"},
      GlFlag("VoucherSettleType", "chkSettle"),
      {"GL", "ExplanationEachEntry", K::Flag, {"chkExpEachEnt"}, "", "0", 0, 0, 0, "Voucher",
       "RequireBrief"},
      GlFlag("ClosePnl", "chkClosePnl"),
      GlFlag("AcctFront", "ChkAcctFront"),
      GlFlag("AcctBalView", "ChkAcctBalView"),
      GlFlag("VchSameCurrency", "ChkVchSameCurrency"),
      GlFlag("StopAllCheck", "ChkStopAllCheck"),
      GlFlag("UseVchCheck", "ChkUseVchCheck"),
      GlFlag("EndBalDCFormat", "chkEndBalDCByAcct"),
      GlFlag("VchGroupByYear", "chkVchGroupByYear"),
      GlFlag("NewVchUseNumber", "chkNewVchUseNumber"),
      GlFlag("VchNumberSortByPeriod", "ChkVchNumberSortByPeriod"),
      GlFlag("NewVchCheckNumber", "chkNewVchCheckNumber"),
      GlFlag("ViewFullAcctName", "chkViewFullAcctName"),
      GlFlag("VchViewItemFullName", "ChkVchViewItemFullName"),
      GlFlag("CashBankZeroWarn", "ChkCashBankZeroWarn"),
      GlFlag("CashFlowItem", "ChkCashFlowItem"),
      GlFlag("CashFlowPrf", "ChkCashFlowPrf"),
      GlFlag("LdgViewItemNumber", "ChkLdgViewItemNumber"),
      // Only the initial-balance object guards it here: no group control.
      GlFlag("TransCheckStart", "chkTransCheckStart"),
      GlFlag("TransNo", "ChkTransNo"),
      GlNumber("QtyDefNum", "IntQtyDefNum", 0, 99),
      GlNumber("EndVoucherDate", "IntEndVoucherDate", 0, 31),
      GlFlag("SettNotEnt", "ChkSettNotEnt"),
      GlFlag("GyVchEditStop", "ChkGyVchEditStop"),
      Choice("GL", "NoOverBud", OptionArray("OptBud", 3)),
      Choice("GL", "NoOverYtdBud", OptionArray("OptYtdBud", 3)),
      {"GL", "NoOverYtdBudType", K::YtdBudType, OptionArray("OptYtd", 2), "", "0", 0, 0, 0, "", ""},
      {"GL", "EarnAccount", K::Account, {"txtEarnAcct"}, "GLGetEarnAccount", "",
       ProfileBinding::kInstitutionText, 0, 0, "", ""},

      // The account-budget frame is read and saved whether the settlement centre is installed or not.
      Choice("SC", "NoOverAcctYtdBud", OptionArray("OptAcctYtdBud", 3)),
      {"SC", "NoOverAcctYtdBudType", K::YtdBudType, OptionArray("OptAcctYtd", 2), "", "0", 0, 0, 0,
       "", ""},

      {"SC", "SCIntOneYear", K::OptionFlag, {"optStatedInOneYear", "optTimely"}, "SCGetIntOneYear",
       "0", ProfileBinding::kSettlementCentre, 0, 0, "", ""},
      // Read through the settlement-centre getter, so kept in that category too.
      {"SC", "SCYearRateStartDate", K::Date, {"dtpYearRateStartDate"}, "SCGetYearRateStartDate", "",
       ProfileBinding::kSettlementCentre, 0, 0, "", ""},
      {"SC", "SCIntTaxRate", K::Percentage, {"TxtIntTaxRate"}, "ScGetIntTaxRate", "0",
       ProfileBinding::kSettlementCentre, 0, 0, "", ""},
      ScAccount("SCIntTaxAcct", "TxtIntTaxAcct", "ScGetIntTaxAcct"),
      ScAccount("SCDiscAmtAcct", "txtDiscAmtAcct", "ScGetDiscAmtAcct"),
      ScAccount("SCDiscinterAcct", "txtDiscInterAcct", "ScGetDiscInterAcct"),
      ScAccount("SCDiscIntEarnAcct", "txtDiscIntEarnAcct", "ScGetDiscIntEarnAcct"),
      ScFlag("SCStatIntCalWhole", "chkStatIntCalWhole", "SCStatIntCalWhole"),
      ScFlag("SCBillAutoVch", "chkBillAutoVch", "SCGetBillAutoVch"),
      ScFlag("SCIntAutoVch", "chkIntAutoVch", "SCGetIntAutoVch"),
      ScFlag("SCPreIntCalDpst", "chkPreIntCalDpst", "SCGetPreIntCalDpst"),
      ScFlag("SCPreIntCalLoan", "chkPreIntCalLoan", "SCGetPreIntCalLoan"),
      ScFlag("SCPreIntCalStat", "chkPreIntCalStat", "SCGetPreIntCalStat"),
      ScFlag("SCIntSaveAutoCheck", "chkIntSaveAutoCheck", "ScGetIntSaveAutoCheck"),
      ScFlag("SCConsignSaveAutoCheck", "chkConsignSaveAutoCheck", "ScGetConsignSaveAutoCheck"),
      ScFlag("SCDailyEnd", "chkDailyEnd", "ScGetDailyEnd"),
      ScFlag("SCIntToOneVch", "chkIntToOneVch", "ScGetIntToOneVch"),
      ScFlag("SCSettOneVch", "ChkSettOneVch", "ScGetSettOneVch"),
      ScFlag("SCAcctBalStop", "ChkAcctBalStop", "ScGetAcctBalStop"),
      ScFlag("SCForbidHistory", "chkForbidHistory", "ScGetForbidHistory"),
      ScFlag("SCIntMultiSaveNoVch", "chkIntMultiSaveNoVch", "ScGetIntMultiSaveNoVch"),
      ScChoice("SCActionForOverDue", "optOverDue", "ScGetActionForOverDue"),
      ScChoice("SCRtLongLoanIntMethod", "optLongTermLoanInt", "ScGetRtLongLoanIntMethod"),
      ScChoice("SCRtShortLoanIntMethod", "optShortTermLoanInt", "ScGetRtShortLoanIntMethod"),
      ScChoice("SCRtStatIntMethod", "optStatedDepositInt", "ScGetRtStatIntMethod"),
      ScFlag("SCLongTermLoanMidCal", "chkLongTermLoanMidCal", "ScGetLongTermLoanMidCal"),
      ScFlag("SCOneTimeLoanMidCal", "chkOneTimeLoanMidCal", "ScGetOneTimeLoanMidCal"),
      ScFlag("SCChangeRenewAcct", "chkChangeRenewAcct", "ScGetChangeRenewAcct"),
      ScFlag("SCIntDpstModifySum", "chkIntDpstModifySum", "ScGetIntDpstModifySum"),
      ScFlag("SCMakeVchInLoanExt", "ChkMakeVchInLoanExt", "ScGetMakeVchInLoanExt"),
      ScFlag("SCMakeVchInReStat", "chkMakeVchInReStat", "ScGetMakeVchInReStat"),
      ScFlag("SCOverDue180", "ChkOverDue180", "ScGetOverDue180"),
      ScFlag("SCStrikeRed", "ChkStrikeRed", "ScGetStrikeRed"),
      ScFlag("SCSettAcntSel", "chkSettAcntSel", "ScGetSettAcntSel"),
      ScFlag("SCPayNoteReCheck", "ChkPayNoteReCheck", "ScGetPayNoteReCheck"),
      ScFlag("SCPayReCheck", "ChkPayReCheck", "ScGetPayReCheck"),
      ScFlag("SCAutoVchNotDblChk", "chkAutoVchNotDblChk", "ScGetAutoVchNotDblChk"),
      ScFlag("SCForIntMakeNow", "chkForIntMakeNow", "ScGetForIntMakeNow"),
      ScFlag("SCIntCalByBill", "ChkIntCalByBill", "ScGetIntCalByBill"),
      ScNumber("SCMaxLoanExt", "intMaxLoanExt", "SCGetMaxLoanExt"),
      ScNumber("SCMaxRtStat", "intMaxRtStat", "SCGetMaxRtStat"),
      {"SC", "CMBIP", K::Text, {"txtCMBIP"}, "", "0", ProfileBinding::kSettlementCentre, 0, 15, "", ""},
      {"SC", "CMBPort", K::Text, {"txtCMBPort"}, "", "0", ProfileBinding::kSettlementCentre, 0, 4, "", ""},
  };
}

}  // namespace

// The older build's edition hands this to the dialog as its profile bindings. The table is built
// on the first call; C++ makes that initialisation thread-safe. Every caller then gets a reference
// to the same vector, which is never changed.
const std::vector<ProfileBinding>& OlderProfileBindings() {
  static const std::vector<ProfileBinding> table = Build();
  return table;
}

}  // namespace ledger
