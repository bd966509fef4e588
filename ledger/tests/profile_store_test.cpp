// The load and save of the system profile through the dialog: what is written, in which order,
// under the function lock, and what a failure leaves behind.
#include <cstdlib>

#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/int_text.h"
#include "com/forms/option_button.h"
#include "com/forms/text_box.h"
#include "fixture.h"
#include "frmSystemProfiles.h"

namespace ledger::testing {
namespace {

using Lines_t = std::vector<std::string>;

class ProfileStoreTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The lock call sends this machine name: see "taskexec 0 \"pu08\" \"PC1\"" in
    // ChangesAreWrittenInTableOrderUnderTheLock.
    setenv("COMPUTERNAME", "PC1", 1);
    Seed("General", "CompanyName", "泓岳公司");
  }
  // Opens the dialog as the host does and runs steps while it is open.
  void Open(const std::function<void(frmSystemProfiles&)>& steps) {
    // The steps run through the modal driver while ShowModal is running, so the dialog has already
    // loaded when they act.
    com::SetModalDriver([&](com::Form& f) { steps(static_cast<frmSystemProfiles&>(f)); });
    frmSystemProfiles form;
    form.ShowModal();
  }
  Lines_t Writes() const { return Lines("call SetProfile"); }
  static void Click(frmSystemProfiles& f, const char* name) {
    f.Get<com::CheckBox>(name).ClickByUser();
  }
  static void Choose(frmSystemProfiles& f, const char* name) {
    f.Get<com::OptionButton>(name).ChooseByUser();
  }
  static void Save(frmSystemProfiles& f) { EXPECT_TRUE(f.SaveProfiles()); }
  // The key is stored with FReadonly 1 and FLevel 8. GroupControlledTransCheckStartEndsTheSave
  // shows that the save refuses to change such a key.
  void SeedGroupControlled(const char* key, const char* value) {
    suite::Suite::Get().db().Exec(
        "INSERT INTO t_SystemProfile (FCategory, FKey, FValue, FReadonly, FLevel) "
        "VALUES ('GL', ?1, ?2, 1, 8)",
        {key, value});
  }
};

TEST_F(ProfileStoreTest, UnchangedSaveWritesOnlyTheKeysWrittenEveryTime) {
  Open(Save);
  // In the general ledger, a save with no changes writes only ContrastSendType.
  EXPECT_EQ(Writes(), (Lines_t{"call SetProfile \"GL\" \"ContrastSendType\" 0"}));

  log_.clear();
  // With SUBID=JS the five settlement-centre plan keys are written as well, even though nothing
  // changed.
  SetProps("Language=CHS;SUBID=JS;");
  Open(Save);
  EXPECT_EQ(Writes(), (Lines_t{
                          "call SetProfile \"GL\" \"ContrastSendType\" 0",
                          "call SetProfile \"SC\" \"SCUsePlan\" \"0\"",
                          "call SetProfile \"SC\" \"SCPlanControlRated\" \"2\"",
                          "call SetProfile \"SC\" \"SCPlanControlByBill\" \"1\"",
                          "call SetProfile \"SC\" \"SCPlanControlByCurrency\" \"0\"",
                          "call SetProfile \"SC\" \"SCPlanControlCourse\" \"7\"",
                      }));
}

// The writes follow the table's order, not the order of the clicks. SetAdjustVisible comes before
// the lock, and CommitTask, after the definitions, releases the lock.
TEST_F(ProfileStoreTest, ChangesAreWrittenInTableOrderUnderTheLock) {
  Open([](frmSystemProfiles& f) {
    Click(f, "chkAdjustPeriodCheckStart");
    Choose(f, "OptBud(2)");
    f.Get<com::IntText3D>("IntQtyDefNum").TypeNumberByUser("4");
    Click(f, "ChkAcctFront");
    // Surrounding spaces are trimmed, so "北京路1号" is what gets written. QtyDefNum is written as an
    // unquoted number.
    f.Get<com::TextBox>("txtCompanyAddress").TypeByUser(" 北京路1号 ");
    EXPECT_TRUE(f.changed());
    f.Get<com::CommandButton>("btnSave").ClickByUser();
    // A save that succeeds clears the changed flag and disables btnSave.
    EXPECT_FALSE(f.changed());
    EXPECT_FALSE(f.Get<com::CommandButton>("btnSave").enabled());
  });
  // The option switches the server at once; the definitions are the save's last step.
  EXPECT_EQ(Lines("call "), (Lines_t{
                                "call SetAdjustVisible True",
                                "call taskexec 0 \"pu08\" \"PC1\" 3 0 1",
                                "call SetProfile \"General\" \"CompanyAddress\" \"北京路1号\"",
                                "call SetProfile \"GL\" \"AcctFront\" \"1\"",
                                "call SetProfile \"GL\" \"QtyDefNum\" 4",
                                "call SetProfile \"GL\" \"ContrastSendType\" 0",
                                "call SetProfile \"GL\" \"NoOverBud\" \"2\"",
                                "call SetProfile \"GL\" \"AdjustPeriodCheck\" \"1\"",
                                "call UpdateProfile {1={FNumber=1 FName=\"审计调整\" "
                                "FDes=\"用于年度会计报表外部审计调整分录的录入.\"}}",
                                "call CommitTask 1",
                            }));
}

TEST_F(ProfileStoreTest, FlagsCountAnyNonZeroNumberAsOn) {
  // A stored "2" loads ClosePnl as checked, but loads the CashBeforePost box greyed.
  Seed("GL", "ClosePnl", "2");
  Seed("GL", "CashBeforePost", "2");
  Open([](frmSystemProfiles& f) {
    EXPECT_EQ(f.Get<com::CheckBox>("chkClosePnl").value(), com::vbChecked);
    EXPECT_EQ(f.Get<com::CheckBox>("chkCashBeforePost").value(), com::vbGrayed);
    Save(f);
  });
  // The plain flag stays as stored; the greyed direct flag is written back as off.
  EXPECT_EQ(Writes(), (Lines_t{"call SetProfile \"GL\" \"ContrastSendType\" 0",
                               "call SetProfile \"GL\" \"CashBeforePost\" \"0\""}));
  // The second open starts from the "0" written above. Turning ClosePnl off writes "0", while
  // ContrastSendType is still written.
  log_.clear();
  Open([](frmSystemProfiles& f) {
    EXPECT_EQ(f.Get<com::CheckBox>("chkCashBeforePost").value(), com::vbUnchecked);
    Click(f, "chkClosePnl");
    Save(f);
  });
  EXPECT_EQ(Writes(), (Lines_t{"call SetProfile \"GL\" \"ClosePnl\" \"0\"",
                               "call SetProfile \"GL\" \"ContrastSendType\" 0"}));
}

TEST_F(ProfileStoreTest, EditionFixesHideTheBoxAndAreWritten) {
  // Spec item checkbeforepost 1 checks and hides its box and writes "1". Spec item requirebrief 0
  // overrides the stored 1 and writes "0".
  suite::Suite::Get().spec_items[{"options", "checkbeforepost"}] = 1;
  suite::Suite::Get().spec_items[{"voucher", "requirebrief"}] = 0;
  Seed("GL", "ExplanationEachEntry", "1");
  Open([](frmSystemProfiles& f) {
    EXPECT_EQ(f.Get<com::CheckBox>("chkCheckBeforePost").value(), com::vbChecked);
    EXPECT_FALSE(f.Get<com::CheckBox>("chkCheckBeforePost").visible());
    EXPECT_EQ(f.Get<com::CheckBox>("chkExpEachEnt").value(), com::vbUnchecked);
    Save(f);
  });
  EXPECT_EQ(Writes(), (Lines_t{"call SetProfile \"GL\" \"CheckBeforePost\" \"1\"",
                               "call SetProfile \"GL\" \"ExplanationEachEntry\" \"0\"",
                               "call SetProfile \"GL\" \"ContrastSendType\" 0"}));
}

TEST_F(ProfileStoreTest, BudgetTypesAreWrittenOnlyAsZeroOrOne) {
  Seed("GL", "NoOverYtdBudType", "1");
  Seed("SC", "NoOverAcctYtdBudType", "0");
  Open([](frmSystemProfiles& f) {
    // Each chosen option's index is written as the value, and only 0 or 1 is ever written.
    Choose(f, "OptYtd(0)");
    Choose(f, "OptAcctYtd(1)");
    Choose(f, "OptAcctYtdBud(1)");
    Save(f);
  });
  // Outside the settlement centre these are the only keys of category SC.
  EXPECT_EQ(Writes(), (Lines_t{"call SetProfile \"GL\" \"ContrastSendType\" 0",
                               "call SetProfile \"GL\" \"NoOverYtdBudType\" \"0\"",
                               "call SetProfile \"SC\" \"NoOverAcctYtdBud\" \"1\"",
                               "call SetProfile \"SC\" \"NoOverAcctYtdBudType\" \"1\""}));
}

TEST_F(ProfileStoreTest, SettlementCentreDefaultsCompareAsStored) {
  SetProps("Language=CHS;SUBID=JS;");
  // A stored SCOverDue180 of 1 enables the days box, so the typed "30" is accepted and written.
  Seed("SC", "SCOverDue180", "1");  // the days box is enabled
  Open([](frmSystemProfiles& f) {
    // Missing days show an empty box; days typed in are written.
    EXPECT_EQ(f.Get<com::TextBox>("txtOverDueNum").text(), "");
    // The shown default centre name is not written, because it equals what the dialog compares
    // against.
    EXPECT_EQ(f.Get<com::TextBox>("txtCenterName").text(), "结算中心");
    f.Get<com::TextBox>("txtOverDueNum").TypeByUser("30");
    Save(f);
  });
  Lines_t sc;
  // The plan keys written on every save are filtered out, leaving only what this case changed.
  for (const auto& l : Writes())
    if (l.find("\"SC\" \"SCPlan") == std::string::npos && l.find("SCUsePlan") == std::string::npos)
      sc.push_back(l);
  EXPECT_EQ(sc, (Lines_t{"call SetProfile \"GL\" \"ContrastSendType\" 0",
                         "call SetProfile \"SC\" \"SCOverDueNum\" \"30\""}));
}

TEST_F(ProfileStoreTest, RefusedLockWritesNothingAndKeepsTheChange) {
  // The pu08 lock is already held by user 'other', so the save stops before any write, shows error
  // 16390, and never commits.
  suite::Suite::Get().db().Exec(
      "INSERT INTO t_TaskLock (FFuncCode, FUserName) VALUES ('pu08', 'other')");
  Open([](frmSystemProfiles& f) {
    Click(f, "ChkAcctFront");
    f.Get<com::CommandButton>("btnSave").ClickByUser();
    // A refused save keeps the change pending and leaves btnSave enabled, so the user can try
    // again.
    EXPECT_TRUE(f.changed());
    EXPECT_TRUE(f.Get<com::CommandButton>("btnSave").enabled());
  });
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Lines("call ShowErrorInfo"),
            (Lines_t{"call ShowErrorInfo 16390 \"当前使用的功能与其他用户有冲突,目前无法使用!\" "
                     "\"MNetControl.ExecFunc\""}));
  EXPECT_TRUE(Lines("call CommitTask").empty());
}

TEST_F(ProfileStoreTest, StoreFailureKeepsEarlierWritesAndReleasesTheLock) {
  // The trigger aborts only the AcctBalView insert. AcctFront is written first and stays stored
  // afterwards.
  suite::Suite::Get().db().Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON t_SystemProfile WHEN NEW.FKey = 'AcctBalView' "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  Open([](frmSystemProfiles& f) {
    Click(f, "ChkAcctFront");
    Click(f, "ChkAcctBalView");
    EXPECT_FALSE(f.SaveProfiles());
    EXPECT_TRUE(f.changed());
  });
  EXPECT_EQ(Writes(), (Lines_t{"call SetProfile \"GL\" \"AcctFront\" \"1\"",
                               "call SetProfile \"GL\" \"AcctBalView\" \"1\""}));
  EXPECT_EQ(Lines("call ShowErrorInfo"),
            (Lines_t{"call ShowErrorInfo -2147467259 \"disk full\" \"HXSBase.Systemprofile\""}));
  // The lock is still released after the failure: CommitTask runs once and t_TaskLock ends up
  // empty.
  EXPECT_EQ(Lines("call CommitTask").size(), 1u);
  auto stored =
      suite::Suite::Get().db().Query("SELECT FValue FROM t_SystemProfile WHERE FKey = 'AcctFront'");
  ASSERT_EQ(stored.rows.size(), 1u);
  EXPECT_EQ(stored.rows[0][0].ToString(), "1");
  EXPECT_TRUE(suite::Suite::Get().db().Query("SELECT * FROM t_TaskLock").rows.empty());
}

TEST_F(ProfileStoreTest, GroupControlledTransCheckStartEndsTheSave) {
  SeedGroupControlled("TransCheckStart", "0");
  Open([](frmSystemProfiles& f) {
    Click(f, "ChkAcctFront");
    // TransCheckStart is refused with error 5 after AcctFront has been written. The save then
    // stops before SetInitTransCheck but still commits once.
    Click(f, "chkTransCheckStart");
    EXPECT_FALSE(f.SaveProfiles());
  });
  EXPECT_EQ(Writes(), (Lines_t{"call SetProfile \"GL\" \"AcctFront\" \"1\""}));
  EXPECT_EQ(
      Lines("call ShowErrorInfo"),
      (Lines_t{
          "call ShowErrorInfo 5 \"集团控制参数【启用往来业务核销】不能修改！\" \"系统参数\""}));
  EXPECT_TRUE(Lines("call SetInitTransCheck").empty());
  EXPECT_EQ(Lines("call CommitTask").size(), 1u);
}

TEST_F(ProfileStoreTest, InitialBalanceRefusalResetsTheBoxAndTheSaveGoesOn) {
  struct Case {
    const char* name;
    suite::InitBalanceAnswer answer;
    const char* message;  // nullptr: accepted
  };
  // A false first member with code -1 or 0 refuses with that code's message, while code 3 accepts.
  // A true member with a text refuses with that text, and an empty text accepts.
  const Case kCases[] = {
      {"verified entries",
       {false, -1, ""},
       "已经有业务数据进行了核销，不能取消已启用的往来业务核销。"},
      {"initial data", {false, 0, ""}, "不能改变初始化数据，‘启用往来业务核销’不能改变。"},
      {"other flag accepts", {false, 3, ""}, nullptr},
      {"server error", {true, 0, "no balance table"}, "no balance table"},
      {"accepted", {true, 0, ""}, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The GL keys are cleared for each case, so every case starts with TransCheckStart stored as
    // 1.
    suite::Suite::Get().db().Exec("DELETE FROM t_SystemProfile WHERE FCategory = 'GL'");
    Seed("GL", "TransCheckStart", "1");
    suite::Suite::Get().init_balance_answers.push_back(c.answer);
    log_.clear();
    Open([&](frmSystemProfiles& f) {
      Click(f, "chkTransCheckStart");
      Click(f, "chkAdjustPeriodCheckStart");
      Save(f);
      // A refusal puts the box back to checked, leaves TransCheckStart unwritten, and lets
      // AdjustPeriodCheck be written anyway.
      EXPECT_EQ(f.Get<com::CheckBox>("chkTransCheckStart").value(), c.message ? 1 : 0);
    });
    EXPECT_EQ(Lines("call SetInitTransCheck"), (Lines_t{"call SetInitTransCheck 1 0"}));
    Lines_t expected;
    if (!c.message) expected.push_back("call SetProfile \"GL\" \"TransCheckStart\" \"0\"");
    expected.push_back("call SetProfile \"GL\" \"ContrastSendType\" 0");
    expected.push_back("call SetProfile \"GL\" \"AdjustPeriodCheck\" \"1\"");
    EXPECT_EQ(Writes(), expected);
    EXPECT_EQ(Lines("box "),
              c.message ? Lines_t{std::string("box 泓岳提示: ") + c.message} : Lines_t{});
  }
}

TEST_F(ProfileStoreTest, AccountsShowTheirNumberAndWriteTheirId) {
  suite::Suite::Get().db().Exec(
      "INSERT INTO t_Account (FAccountID, FNumber, FLevel, FGroupID) VALUES "
      "(31, '3131', 1, 300), (32, '3141', 1, 300)");
  // Id 31 is shown as number 3131 with tag 31. Id 99 names no account, so its box stays empty with
  // tag "0".
  Seed("GL", "EarnAccount", "31");
  Seed("GL", "EarnAssignAccount", "99");  // names no account
  Open([](frmSystemProfiles& f) {
    auto& earn = f.Get<com::TextBox>("txtEarnAcct");
    auto& assign = f.Get<com::TextBox>("txtEarnAssignAcct");
    EXPECT_EQ(earn.text(), "3131");
    EXPECT_EQ(earn.tag(), "31");
    EXPECT_EQ(assign.text(), "");
    EXPECT_EQ(assign.tag(), "0");
    // The save writes the tag, not the text, so "32" is written while the box stays empty.
    // EarnAccount is unchanged and is not written.
    assign.set_tag("32");
    Save(f);
  });
  EXPECT_EQ(Writes(), (Lines_t{"call SetProfile \"GL\" \"ContrastSendType\" 0",
                               "call SetProfile \"GL\" \"EarnAssignAccount\" \"32\""}));
}

}  // namespace
}  // namespace ledger::testing
