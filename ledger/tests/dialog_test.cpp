// The system-parameters dialog's load step: translated captions and the language's layout, and
// a load that fails part way.
#include "com/forms/check_box.h"
#include "com/forms/grid.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"
#include "fixture.h"
#include "frmSystemProfiles.h"

namespace ledger::testing {
namespace {

class DialogTest : public SessionTest {
 protected:
  void Open(const std::function<void(frmSystemProfiles&)>& steps) {
    com::SetModalDriver([&](com::Form& f) { steps(static_cast<frmSystemProfiles&>(f)); });
    frmSystemProfiles form;
    form.ShowModal();
  }
};

TEST_F(DialogTest, CaptionsAreTranslatedAndEnglishWidensTheInterCompanyBox) {
  struct Case {
    const char* props;
    const char* title;
    const char* tab;
    const char* header;
    int width;
  };
  const Case kCases[] = {
      {"Language=CHS;", "系统参数", "总账", "开始日期", 3675},
      {"Language=en;", "System parameters", "General ledger", "Start date", 6895},
  };
  auto& en = suite::Suite::Get().translations["EN"];
  en["系统参数"] = "System parameters";
  en["总账"] = "General ledger";
  en["开始日期"] = "Start date";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.props);
    MMTS::ResetState();
    SetProps(c.props);
    Open([&](frmSystemProfiles& f) {
      EXPECT_EQ(f.title(), c.title);
      EXPECT_EQ(f.Get<com::TabControl>("Stab").caption(1), c.tab);
      EXPECT_EQ(f.Get<com::Grid>("pp").cell(2, 0), c.header);
      EXPECT_EQ(f.Get<com::Control>("ChkUseCussent").rect().width, c.width);
      // Texts the table lacks stay as written.
      EXPECT_EQ(f.Get<com::Control>("btnClose").text(), "关闭");
    });
  }
}

TEST_F(DialogTest, FailedLoadIsReportedAndLeavesTheDialogOpenUnchangedAndReadOnly) {
  Seed("General", "CompanyName", "泓岳公司");
  Seed("GL", "ClosePnl", "1");
  suite::Suite::Get().db().Exec("DROP TABLE t_Account");
  Open([&](frmSystemProfiles& f) {
    EXPECT_TRUE(f.loaded());
    EXPECT_FALSE(f.changed());
    // Entries before the accounts were loaded.
    EXPECT_EQ(f.Get<com::CheckBox>("chkClosePnl").value(), com::vbChecked);
    EXPECT_EQ(f.Get<com::TextBox>("txtCompanyName").text(), "泓岳公司");
    // Nothing can be changed, so a half-loaded dialog never overwrites the store.
    EXPECT_TRUE(f.Get<com::TextBox>("txtEarnAcct").locked());
    EXPECT_FALSE(f.Get<com::Control>("chkClosePnl").enabled());
  });
  ASSERT_EQ(Lines("call ShowErrorInfo").size(), 1u);
  EXPECT_NE(Lines("call ShowErrorInfo")[0].find("no such table: t_Account"), std::string::npos);
}

}  // namespace
}  // namespace ledger::testing
