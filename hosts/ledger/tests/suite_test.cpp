#include "suite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "com/activation.h"
#include "com/error.h"
#include "database.h"
#include "win32/registry.h"

namespace suite {
namespace {

using com::Call;
using com::Get;
using com::Variant;

class SuiteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = std::filesystem::temp_directory_path() / ("ledger-suite-" + std::to_string(getpid()));
    win32::RegSetRoot(root_);
    RegisterSuiteClasses();
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(root_); }
  void SetUp() override {
    Suite::Get().Reset();
    Suite::Get().trace = [this](const std::string& line) { trace_ += line + "\n"; };
  }
  void TearDown() override { Suite::Get().trace = nullptr; }
  void Seed(const char* category, const char* key, const char* value) {
    Suite::Get().db().Exec("INSERT INTO t_SystemProfile (FCategory, FKey, FValue) VALUES (?1, ?2, ?3)",
                           {category, key, value});
  }

  static inline std::filesystem::path root_;
  std::string trace_;
};

TEST_F(SuiteTest, LockTableRefusesAFunctionHeldByAnotherUser) {
  Variant login(MakeLoginObject());
  Variant task = Call(login, "taskexec", 0, "pu08", "PC1", 3, 2024, 5);
  EXPECT_GT(task.ToLong(), 0);
  EXPECT_TRUE(Call(login, "CommitTask", task).ToBool());
  EXPECT_FALSE(Call(login, "CommitTask", task).ToBool());

  Suite::Get().db().Exec("INSERT INTO t_TaskLock (FFuncCode, FUserName) VALUES ('pu08', 'other')");
  EXPECT_EQ(Call(login, "taskexec", 0, "pu08", "PC1", 3, 2024, 5).ToLong(), 0);
  EXPECT_GT(Call(login, "taskexec", 0, "gl01", "PC1", 3, 2024, 5, "x").ToLong(), 0);
  EXPECT_EQ(trace_.substr(0, trace_.find('\n')), "call taskexec 0 \"pu08\" \"PC1\" 3 2024 5");
}

TEST_F(SuiteTest, ReaderAnswersItsSnapshotUntilRefreshed) {
  Seed("GL", "CheckBeforePost", "2");
  Seed("SC", "SCDailyEnd", "1");
  Seed("SC", "SCIntTaxRate", "20.5");
  Suite::Get().spec_items[{"voucher", "requirebrief"}] = 1;
  Variant reader = com::CreateObject("HXCGL.SystemProfile");
  EXPECT_TRUE(Call(reader, "GLGetCheckBeforePost").ToBool());
  EXPECT_EQ(Call(reader, "GetSystemProfile", "gl", "checkbeforepost", "0").ToString(), "2");
  EXPECT_EQ(Call(reader, "GetSystemProfile", "GL", "Missing", Variant(7)).ToLong(), 7);
  EXPECT_EQ(Call(reader, "SpecItem", "Voucher", "RequireBrief").ToLong(), 1);
  EXPECT_EQ(Call(reader, "SpecItem", "Options", "CheckBeforePost").ToLong(), -1);
  EXPECT_TRUE(Call(reader, "ScGetDailyEnd").ToBool());
  EXPECT_FALSE(Call(reader, "ScGetPayReCheck").ToBool());
  EXPECT_EQ(Call(reader, "ScGetOverDueNum").ToLong(), -1);
  EXPECT_DOUBLE_EQ(Call(reader, "ScGetIntTaxRate").ToDouble(), 20.5);

  Variant writer = com::CreateObject("HXSBase.Systemprofile");
  Call(writer, "SetProfile", "conn", "GL", "CheckBeforePost", "0");
  Call(writer, "SetProfile", "conn", "GL", "ContrastSendType", 2);
  EXPECT_TRUE(Call(reader, "GLGetCheckBeforePost").ToBool());
  Call(reader, "Refresh");
  EXPECT_FALSE(Call(reader, "GLGetCheckBeforePost").ToBool());
  EXPECT_EQ(Get(reader, "Item", "GL", "ContrastSendType").ToString(), "2");
  EXPECT_EQ(trace_,
            "call SetProfile \"GL\" \"CheckBeforePost\" \"0\"\n"
            "call SetProfile \"GL\" \"ContrastSendType\" 2\n");
}

TEST_F(SuiteTest, WriterReportsAStoreFailure) {
  Suite::Get().db().Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON t_SystemProfile WHEN NEW.FKey = 'TransNo' "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  Variant writer = com::CreateObject("HXSBase.Systemprofile");
  try {
    Call(writer, "SetProfile", "conn", "GL", "TransNo", "1");
    FAIL();
  } catch (const com::ComError& e) {
    EXPECT_EQ(e.info().description, "disk full");
    EXPECT_EQ(e.info().source, "HXSBase.Systemprofile");
  }
}

TEST_F(SuiteTest, AccountsByNumberOrIdAndTheItemAccountingList) {
  Suite::Get().db().Exec(
      "INSERT INTO t_Account (FAccountID, FNumber, FLevel, FGroupID, FDetailID) VALUES "
      "(10, '3131', 1, 300, 0), (11, '3131.01', 2, 300, 5), (12, '31311', 1, 300, 9)");
  Variant data = com::CreateObject("HXCGLView.GLData");
  EXPECT_EQ(Get(Call(data, "GetAccount", "3131"), "AccountID").ToLong(), 10);
  EXPECT_EQ(Get(Call(data, "GetAccount", 11), "Number").ToString(), "3131.01");
  EXPECT_TRUE(Call(data, "GetAccount", "9999").IsNothing());

  Variant info = com::CreateObject("HXSGLAccount.AccountInfo");
  Variant rs = Call(info, "GetList", "conn", 2, "FNumber = '3131' Or FNumber Like '3131.%'");
  EXPECT_EQ(Get(rs, "RecordCount").ToLong(), 2);  // not 31311
  Variant none = Call(info, "GetList", "conn", 2, "FNumber = 'x'' or 1=1 --' Or FNumber Like 'x'' or 1=1 --.%'");
  EXPECT_EQ(Get(none, "RecordCount").ToLong(), 0);
  EXPECT_THROW(Call(info, "GetList", "conn", 2, "1=1"), com::ComError);
}

TEST_F(SuiteTest, DictionaryKeepsPairsAndClonesIndependently) {
  Variant dict = com::CreateObject("ZRCommon.Dictionary");
  Call(dict, "SetValue", "OldFlag", 1);
  Call(dict, "SetValue", "NewFlag", 0);
  Variant copy = Call(dict, "Clone");
  Call(dict, "SetValue", "OldFlag", 5);
  Call(dict, "Remove", "NewFlag");
  EXPECT_EQ(Get(copy, "Item", "OldFlag").ToLong(), 1);
  EXPECT_EQ(Get(copy, "Count").ToLong(), 2);
  EXPECT_EQ(Call(copy, "Key", 2).ToString(), "NewFlag");
  EXPECT_EQ(Get(dict, "Count").ToLong(), 1);
  EXPECT_FALSE(Call(dict, "Exists", "NewFlag").ToBool());
  EXPECT_EQ(Call(dict, "GetValue", "NewFlag", -3).ToLong(), -3);
  EXPECT_THROW(Get(dict, "Item", "NewFlag"), com::ComError);
}

TEST_F(SuiteTest, UtilityFillsArgumentsInOrder) {
  Variant util = com::CreateObject("ZRCommon.Utility");
  EXPECT_EQ(Call(util, "FillArgs", "科目[ %1 ]必须是%2%1", "4103", "总账").ToString(),
            "科目[ 4103 ]必须是总账4103");
  EXPECT_EQ(Call(util, "NullDefault", Variant::Null(), "d").ToString(), "d");
}

}  // namespace
}  // namespace suite
