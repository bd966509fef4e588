/*
 * Sets the fixed texts of the system-parameters dialog and adds its unbound controls from three
 * name/caption tables. kCaptions only retitles controls fetched with Get. Each kLabels and kFrames
 * entry creates a control with Add under that name and then sets its text. BuildLayout then adds
 * the calendar part through AddCalendar and ends with the delete menu. The frames created here are
 * containers in the placement tables, such as fraVchCheck holding ChkStopAllCheck, so renaming a
 * frame here means renaming it there too.
 */
#include "frmSystemProfilesLayout.h"

#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/grid.h"
#include "com/forms/menu.h"
#include "com/forms/text_box.h"
#include "frmSystemProfiles.h"
#include "frmSystemProfilesCalendar.h"

namespace ledger {
namespace {

// One name/text pair. Both members point at string literals, which lets the tables be constexpr
// arrays with static lifetime, so the pointers stay valid after BuildLayout returns.
struct Caption {
  const char* control;
  const char* text;
};

// Captions of bound controls; the load passes them through the translation.
constexpr Caption kCaptions[] = {
    // "总账" / "基本信息"
    {"chkClosePnl", "结账要求损益类科目余额为零"},
    {"chkTransCheckStart", "启用往来业务核销"},
    {"ChkTransNo", "往来科目必需录入业务编号"},
    {"chkEndBalDCByAcct", "账簿余额方向与科目设置的余额方向相同"},
    {"chkViewFullAcctName", "明细账科目显示所有名称"},
    {"ChkLdgViewItemNumber", "账簿核算项目名称显示相应代码"},
    {"ChkVchViewItemFullName", "凭证/明细账分级显示核算项目名称"},
    {"chkMcldgProfitBal", "多栏账损益类科目期初余额从余额表取数"},
    {"chkQtySubShowModel", "数量金额明细账商品核算项目显示规格型号"},
    {"ChkSubLdgViewPrevExp", "明细账(表)摘要自动继承上条分录摘要"},
    {"chkMcldgCostBal", "多栏账成本类科目期初余额从余额表取数"},
    {"chkForbidUnclose", "不允许进行跨财务年度的反结账"},
    {"ChkItemBalDcSet", "核算项目余额表非明细级核算项目余额合并在一个方向"},
    {"chkAdjustPeriodCheckStart", "启用多调整期"},
    // "凭证"
    {"ChkVchSameCurrency", "凭证分账制"},
    {"chkCheckBeforePost", "凭证过账前必需审核"},
    {"chkCashBeforePost", "凭证过账前必须出纳复核"},
    {"chkApproveBeforePost", "凭证过账前必须核准"},
    {"chkExpEachEnt", "每条凭证分录必需有摘要"},
    {"ChkVchlistViewItem", "凭证查询分录科目显示核算项目"},
    {"ChkCashFlowPrf", "录入凭证时指定现金流量附表项目"},
    {"ChkCashFlowItem", "现金流量科目必须输入现金流量项目"},
    {"ChkGyVchEditStop", "不允许修改/删除业务系统凭证"},
    {"ChkCashBankZeroWarn", "现金银行存款赤字报警"},
    {"chkContactRed", "往来科目赤字报警"},
    {"chkSettle", "银行存款科目必需输入结算方式和结算号"},
    {"ChkVchNoViewItemClasslName", "凭证套打不显示核算项目类别名称"},
    {"ChkAcctFront", "科目名称显示在科目代码前"},
    {"ChkStopAllCheck", "禁止成批审核"},
    {"ChkUseVchCheck", "必需双敲审核"},
    {"chkSysNum", "不允许手工修改凭证号"},
    {"chkNewVchCheckNumber", "新增凭证检查凭证号"},
    {"chkNewVchUseNumber", "新增凭证自动填补断号"},
    {"ChkVchNumberSortByPeriod", "凭证号按期间统一排序"},
    {"chkVchGroupByYear", "凭证号按年度排列"},
    // "预算"
    {"ChkAcctBalView", "显示科目最新余额、预算额"},
    {"OptBud(0)", "不检查"},
    {"OptBud(1)", "警告"},
    {"OptBud(2)", "禁止使用"},
    {"OptYtd(0)", "每期发生额预算"},
    {"OptYtd(1)", "累计发生额预算"},
    {"OptYtdBud(0)", "不检查"},
    {"OptYtdBud(1)", "警告"},
    {"OptYtdBud(2)", "禁止使用"},
    {"OptSignBud(0)", "不检查"},
    {"OptSignBud(1)", "警告"},
    {"OptSignBud(2)", "禁止使用"},
    // "往来传递"
    {"ChkUseCussent", "启用内部往来凭证协同处理"},
    {"OptByDebit", "限借方发送"},
    {"OptByCredit", "限贷方发送"},
    {"OptByall", "借贷双方均可发送"},
    {"ChkNotCloseOff", "往来对账信息未完成确认，不允许结账"},
};

// Labels and frames: name, caption.
constexpr Caption kLabels[] = {
    {"LbCompany", "公司名称："},
    {"lblCompanyAddress", "地址："},
    {"lblCompanyPhone", "电话："},
    {"lblCyNumber", "记账本位币代码："},
    {"lblCyName", "名称："},
    {"LBEarn", "本年利润科目："},
    {"lblEarnAssign", "利润分配科目："},
    {"lblQtyDefNum", "数量单价位数："},
    {"lblEndVoucherDate", "凭证结账日期："},
    {"lblEndVoucherDay", "日"},
    {"lblVchInPutEndDate", "凭证录入截止日期："},
    {"lblVchInPutEndDay", "日"},
    {"lblVchInPutMothDiff", "月份调整系数："},
    {"lblPeriodCount", "会计期间数："},
    {"lblStartYear", "启用会计年度："},
    {"lblStartPeriod", "启用会计期间："},
    {"lblCurYear", "当前会计年度："},
    {"lblCurPeriod", "当前会计期间："},
};

// Frame captions. The budget and inter-company options sit inside these frames, while the two
// borderless frames of the period budget, fraYtd and fraYtdBudLevel, are created by the placement
// tables instead of here.
constexpr Caption kFrames[] = {
    {"fraVchCheck", "凭证审核"},
    {"fraVchDate", "凭证日期处理"},
    {"fraVchNumber", "凭证号"},
    {"fraBudget", "预算控制"},
    {"fraBud", "科目余额预算"},
    {"fraYtdBud", "科目发生额预算"},
    {"fraSignBud", "科目单笔分录发生额预算"},
    {"fraSendType", "内部往来信息发送方式"},
};

}  // namespace

void BuildLayout(frmSystemProfiles& form) {
  // Names such as OptBud(0) address one element of a control array by its index in parentheses,
  // and the whole string is passed as the lookup name.
  for (const Caption& c : kCaptions) form.Get<com::Control>(c.control).set_text(c.text);
  for (const Caption& c : kLabels) form.Add<com::Label>(c.control)->set_text(c.text);
  for (const Caption& c : kFrames) form.Add<com::Frame>(c.control)->set_text(c.text);

  AddCalendar(form);

  // The parent menu is made invisible. mnuDelete is then added beneath it by giving mnuDel as its
  // parent, so the single 删除 command sits under a menu that is not shown by itself.
  auto* menu = form.Add<com::Menu>("mnuDel");
  menu->set_visible(false);
  form.Add<com::Menu>("mnuDelete", "mnuDel")->set_text("删除");
}

}  // namespace ledger
