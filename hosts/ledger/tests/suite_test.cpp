/*
 * Exercises the suite's classes in process. Each test creates objects by ProgID through
 * com::CreateObject, drives them with Call and Get, and checks their answers against rows seeded
 * straight into Suite::Get().db(). Suite::Get() is one object shared by every test, so the fixture
 * resets it before each test. The fixture also routes the suite's trace callback into a per-test
 * string, so tests can assert on the exact calls the suite logged. The registry root is pointed at
 * a temporary directory named by process id once per suite and removed when the suite ends.
 */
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
  // Runs once before any test. The registry root must be set before RegisterSuiteClasses so that
  // the registrations land under that directory. The pid suffix keeps the directories of
  // concurrent test processes apart.
  static void SetUpTestSuite() {
    root_ = std::filesystem::temp_directory_path() / ("ledger-suite-" + std::to_string(getpid()));
    win32::RegSetRoot(root_);
    RegisterSuiteClasses();
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(root_); }
  void SetUp() override {
    // Resets before installing the hook so state left by the previous test does not carry over.
    // The lambda captures this, which is why TearDown clears the hook before the fixture goes
    // away.
    Suite::Get().Reset();
    Suite::Get().trace = [this](const std::string& line) { trace_ += line + "\n"; };
  }
  void TearDown() override { Suite::Get().trace = nullptr; }
  // Inserts one profile row with bound parameters, keeping category and key exactly as given. The
  // reader tests depend on this when they query with a different case.
  void Seed(const char* category, const char* key, const char* value) {
    Suite::Get().db().Exec(
        "INSERT INTO t_SystemProfile (FCategory, FKey, FValue) VALUES (?1, ?2, ?3)",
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
  // A second commit of the same task answers false, so a task id can be committed only once.
  EXPECT_FALSE(Call(login, "CommitTask", task).ToBool());

  Suite::Get().db().Exec("INSERT INTO t_TaskLock (FFuncCode, FUserName) VALUES ('pu08', 'other')");
  // A t_TaskLock row for pu08 held by another user makes taskexec answer 0 instead of a task id.
  // The lock is per function code, so gl01 on the next line still gets an id.
  EXPECT_EQ(Call(login, "taskexec", 0, "pu08", "PC1", 3, 2024, 5).ToLong(), 0);
  EXPECT_GT(Call(login, "taskexec", 0, "gl01", "PC1", 3, 2024, 5, "x").ToLong(), 0);
  // Only the first traced line is compared. The trace renders each argument in turn, quoting
  // strings and leaving numbers bare.
  EXPECT_EQ(trace_.substr(0, trace_.find('\n')), "call taskexec 0 \"pu08\" \"PC1\" 3 2024 5");
}

TEST_F(SuiteTest, ReaderAnswersItsSnapshotUntilRefreshed) {
  Seed("GL", "CheckBeforePost", "2");
  Seed("SC", "SCDailyEnd", "1");
  Seed("SC", "SCIntTaxRate", "20.5");
  Suite::Get().spec_items[{"voucher", "requirebrief"}] = 1;
  Variant reader = com::CreateObject("HXCGL.SystemProfile");
  // The stored value is 2, and it still reads as true.
  EXPECT_TRUE(Call(reader, "GLGetCheckBeforePost").ToBool());
  // Category and key match regardless of case, and the stored text comes back as a string.
  EXPECT_EQ(Call(reader, "GetSystemProfile", "gl", "checkbeforepost", "0").ToString(), "2");
  // A missing key answers the caller's default, keeping its numeric type.
  EXPECT_EQ(Call(reader, "GetSystemProfile", "GL", "Missing", Variant(7)).ToLong(), 7);
  // spec_items is keyed in lower case, yet the mixed-case lookup finds the entry.
  EXPECT_EQ(Call(reader, "SpecItem", "Voucher", "RequireBrief").ToLong(), 1);
  // An unknown spec item answers -1.
  EXPECT_EQ(Call(reader, "SpecItem", "Options", "CheckBeforePost").ToLong(), -1);
  EXPECT_TRUE(Call(reader, "ScGetDailyEnd").ToBool());
  // Unseeded settlement-centre getters answer their own defaults: false for PayReCheck and -1 for
  // OverDueNum.
  EXPECT_FALSE(Call(reader, "ScGetPayReCheck").ToBool());
  EXPECT_EQ(Call(reader, "ScGetOverDueNum").ToLong(), -1);
  EXPECT_DOUBLE_EQ(Call(reader, "ScGetIntTaxRate").ToDouble(), 20.5);

  Variant writer = com::CreateObject("HXSBase.Systemprofile");
  Call(writer, "SetProfile", "conn", "GL", "CheckBeforePost", "0");
  Call(writer, "SetProfile", "conn", "GL", "ContrastSendType", 2);
  // The reader keeps the snapshot it took, so the writer's changes show only after Refresh.
  EXPECT_TRUE(Call(reader, "GLGetCheckBeforePost").ToBool());
  Call(reader, "Refresh");
  EXPECT_FALSE(Call(reader, "GLGetCheckBeforePost").ToBool());
  EXPECT_EQ(Get(reader, "Item", "GL", "ContrastSendType").ToString(), "2");
  // The trace leaves out the connection argument and keeps each value's type: the string "0" stays
  // quoted and the number 2 stays bare.
  EXPECT_EQ(trace_,
            "call SetProfile \"GL\" \"CheckBeforePost\" \"0\"\n"
            "call SetProfile \"GL\" \"ContrastSendType\" 2\n");
}

TEST_F(SuiteTest, WriterReportsAStoreFailure) {
  // The trigger aborts only an insert whose key is TransNo, so SetProfile's insert of that new key
  // fails with this message.
  Suite::Get().db().Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON t_SystemProfile WHEN NEW.FKey = 'TransNo' "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  Variant writer = com::CreateObject("HXSBase.Systemprofile");
  try {
    Call(writer, "SetProfile", "conn", "GL", "TransNo", "1");
    FAIL();
  } catch (const com::ComError& e) {
    // The store's error text becomes the COM error description, and the source is the writer's
    // ProgID.
    EXPECT_EQ(e.info().description, "disk full");
    EXPECT_EQ(e.info().source, "HXSBase.Systemprofile");
  }
}

TEST_F(SuiteTest, AccountsByNumberOrIdAndTheItemAccountingList) {
  Suite::Get().db().Exec(
      "INSERT INTO t_Account (FAccountID, FNumber, FLevel, FGroupID, FDetailID) VALUES "
      "(10, '3131', 1, 300, 0), (11, '3131.01', 2, 300, 5), (12, '31311', 1, 300, 9)");
  Variant data = com::CreateObject("HXCGLView.GLData");
  // A string argument is looked up by account number, while an integer argument (11 below) is
  // looked up by account id.
  EXPECT_EQ(Get(Call(data, "GetAccount", "3131"), "AccountID").ToLong(), 10);
  EXPECT_EQ(Get(Call(data, "GetAccount", 11), "Number").ToString(), "3131.01");
  // An unknown number answers Nothing rather than raising.
  EXPECT_TRUE(Call(data, "GetAccount", "9999").IsNothing());

  Variant info = com::CreateObject("HXSGLAccount.AccountInfo");
  // The filter must be an exact number or that number followed by a dot prefix, so 3131 and
  // 3131.01 match but 31311 does not.
  Variant rs = Call(info, "GetList", "conn", 2, "FNumber = '3131' Or FNumber Like '3131.%'");
  EXPECT_EQ(Get(rs, "RecordCount").ToLong(), 2);  // not 31311
  // Doubled quotes inside the number are taken literally, so the quote and SQL text are part of
  // the number and nothing matches.
  Variant none = Call(info, "GetList", "conn", 2,
                      "FNumber = 'x'' or 1=1 --' Or FNumber Like 'x'' or 1=1 --.%'");
  EXPECT_EQ(Get(none, "RecordCount").ToLong(), 0);
  // A filter not of the accepted shape raises instead of being run.
  EXPECT_THROW(Call(info, "GetList", "conn", 2, "1=1"), com::ComError);

  // Wildcards in brackets stand for themselves; a bare one would match other accounts.
  Suite::Get().db().Exec(
      "INSERT INTO t_Account (FAccountID, FNumber, FLevel, FGroupID, FDetailID) VALUES "
      "(20, '31_1', 1, 300, 0), (21, '31_1.01', 2, 300, 0), (22, '3101.01', 2, 300, 4)");
  // 31[_]1.% matches only 31_1 and 31_1.01; 3101.01 is excluded.
  rs = Call(info, "GetList", "conn", 2, "FNumber = '31_1' Or FNumber Like '31[_]1.%'");
  EXPECT_EQ(Get(rs, "RecordCount").ToLong(), 2);
  EXPECT_THROW(Call(info, "GetList", "conn", 2, "FNumber = '31_1' Or FNumber Like '31_1.%'"),
               com::ComError);
  // Here the Like part begins with an unclosed bracket, and the call is refused.
  EXPECT_THROW(Call(info, "GetList", "conn", 2, "FNumber = '31%' Or FNumber Like '31[%.%'"),
               com::ComError);
}

TEST_F(SuiteTest, DictionaryKeepsPairsAndClonesIndependently) {
  Variant dict = com::CreateObject("ZRCommon.Dictionary");
  Call(dict, "SetValue", "OldFlag", 1);
  Call(dict, "SetValue", "NewFlag", 0);
  // Clone copies the pairs, so the later SetValue and Remove on dict leave copy untouched.
  Variant copy = Call(dict, "Clone");
  Call(dict, "SetValue", "OldFlag", 5);
  Call(dict, "Remove", "NewFlag");
  EXPECT_EQ(Get(copy, "Item", "OldFlag").ToLong(), 1);
  EXPECT_EQ(Get(copy, "Count").ToLong(), 2);
  // Key is 1-based in insertion order, so index 2 is the second key set.
  EXPECT_EQ(Call(copy, "Key", 2).ToString(), "NewFlag");
  EXPECT_EQ(Get(dict, "Count").ToLong(), 1);
  EXPECT_FALSE(Call(dict, "Exists", "NewFlag").ToBool());
  // GetValue answers the given default for a missing key, while Item raises for one.
  EXPECT_EQ(Call(dict, "GetValue", "NewFlag", -3).ToLong(), -3);
  EXPECT_THROW(Get(dict, "Item", "NewFlag"), com::ComError);
}

TEST_F(SuiteTest, UtilityFillsArgumentsInOrder) {
  Variant util = com::CreateObject("ZRCommon.Utility");
  // %n stands for the nth argument after the pattern, and one index may appear more than once: %1
  // is filled twice here.
  EXPECT_EQ(Call(util, "FillArgs", "科目[ %1 ]必须是%2%1", "4103", "总账").ToString(),
            "科目[ 4103 ]必须是总账4103");
  EXPECT_EQ(Call(util, "NullDefault", Variant::Null(), "d").ToString(), "d");
}

TEST_F(SuiteTest, UtilitySettingsAnswerTheSeedOrTheDefault) {
  Variant util = com::CreateObject("ZRCommon.Utility");
  // Without a seeded value GetSetting answers the default, or an empty string when no default is
  // passed.
  EXPECT_EQ(Call(util, "GetSetting", "ZRESC", "Setup", "0").ToString(), "0");
  EXPECT_EQ(Call(util, "GetSetting", "ZRESC", "Setup").ToString(), "");
  Suite::Get().settings[{"ZRESC", "Setup"}] = "1";
  // Section and key match regardless of case.
  EXPECT_EQ(Call(util, "GetSetting", "zresc", "SETUP", "0").ToString(), "1");
  EXPECT_EQ(Call(util, "GetSetting", "ZRESC", "Other", "0").ToString(), "0");
  // Reset clears the seeded settings, so the default comes back.
  Suite::Get().Reset();
  EXPECT_EQ(Call(util, "GetSetting", "ZRESC", "Setup", "0").ToString(), "0");
}

TEST_F(SuiteTest, HostApplicationRecordsItsRefresh) {
  Call(com::CreateObject("ZRNAVGL.Application"), "RefreshSystem");
  EXPECT_EQ(trace_, "call RefreshSystem\n");
}

// The older build's interest getters read category "SC" only.
TEST_F(SuiteTest, InterestMethodGettersReadTheSettlementCentre) {
  struct Case {
    const char* category;
    const char* one_year;
    const char* start;
    bool want_one_year;
    Variant want_start;
  };
  // Dates with dashes or slashes become date values. A day that does not exist (2025 is not a leap
  // year) or an empty text comes back as the stored string. Rows under GL are not read at all,
  // giving false and an empty Variant.
  const Case cases[] = {
      {"SC", "1", "2025-04-01", true, Variant::FromDate(2025, 4, 1)},
      {"SC", "0", "2024/02/29", false, Variant::FromDate(2024, 2, 29)},
      {"SC", "0", "2025-02-29", false, Variant("2025-02-29")},
      {"SC", "0", "", false, Variant("")},
      {"GL", "1", "2025-04-01", false, Variant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.category) + " " + c.start);
    // Each case starts from an empty table and a new reader, because a reader keeps the snapshot
    // it took.
    Suite::Get().db().Exec("DELETE FROM t_SystemProfile");
    Seed(c.category, "SCIntOneYear", c.one_year);
    Seed(c.category, "SCYearRateStartDate", c.start);
    Variant reader = com::CreateObject("HXCGL.SystemProfile");
    EXPECT_EQ(Call(reader, "SCGetIntOneYear").ToBool(), c.want_one_year);
    EXPECT_EQ(Call(reader, "SCGetYearRateStartDate"), c.want_start);
  }
}

// A dictionary of rows keyed "1", "2", ... each holding the given pairs.
Variant RowsOf(const std::vector<std::vector<std::pair<const char*, Variant>>>& rows) {
  Variant all = com::CreateObject("ZRCommon.Dictionary");
  // Pre-incremented, so the keys start at "1".
  int key = 0;
  for (const auto& pairs : rows) {
    Variant item = com::CreateObject("ZRCommon.Dictionary");
    for (const auto& [k, v] : pairs) Call(item, "SetValue", k, v);
    Call(all, "SetValue", std::to_string(++key), item);
  }
  return all;
}

TEST_F(SuiteTest, AdjustingPeriodsAnswerFromTheStore) {
  const Database& db = Suite::Get().db();
  db.Exec("INSERT INTO t_AdjustPeriod VALUES (14, '复核', ''), (13, '审计调整', '外部审计')");
  db.Exec("INSERT INTO t_AdjustPeriodStatus VALUES (2025, 13, 0), (2025, 14, 1), (2024, 13, 1)");
  db.Exec("INSERT INTO t_AdjustPeriodUse VALUES (14, 2)");
  db.Exec("INSERT INTO t_AdjustPeriodUnposted VALUES (2025, 14)");
  db.Exec("INSERT INTO t_AdjustPeriodRight VALUES ('delete', 0)");
  Variant info = com::CreateObject("HXSGLPeriodic.AdjustPeriodInfo");
  Variant rs = Call(info, "GetPeriodRS", "props");
  EXPECT_EQ(Get(rs, "RecordCount").ToLong(), 2);
  // 13 comes first although 14 was inserted first, so the rows are ordered by number.
  EXPECT_EQ(Get(rs, "Collect", "FNumber").ToLong(), 13);  // in number order
  EXPECT_EQ(Get(rs, "Collect", "FDescription").ToString(), "外部审计");
  // Entries for a year pair each status row of that year with its period's name, giving 2 rows for
  // 2025. A year with no status rows (2023) gives none.
  rs = Call(info, "GetPeriodEntryRs", "props", 2025);
  EXPECT_EQ(Get(rs, "RecordCount").ToLong(), 2);
  EXPECT_EQ(Get(rs, "Collect", "FOpenStatus").ToLong(), 0);
  EXPECT_EQ(Get(rs, "Collect", "FName").ToString(), "审计调整");
  EXPECT_EQ(Get(Call(info, "GetPeriodEntryRs", "props", 2023), "RecordCount").ToLong(), 0);
  // Unposted entries are per year and period: 14 has one in 2025 but not in 2024.
  EXPECT_TRUE(Call(info, "CheckHaveUnPost", "props", 2025, 14).ToBool());
  EXPECT_FALSE(Call(info, "CheckHaveUnPost", "props", 2024, 14).ToBool());
  // Answers the use count stored for the period, and 0 for a period with no row.
  EXPECT_EQ(Call(info, "CheckAdjustIsUsed", "props", 14).ToLong(), 2);
  EXPECT_EQ(Call(info, "CheckAdjustIsUsed", "props", 13).ToLong(), 0);
  // Without a period the call answers 1 until a period-0 row is stored.
  EXPECT_EQ(Call(info, "CheckAdjustIsUsed", "props").ToLong(), 1);
  db.Exec("INSERT INTO t_AdjustPeriodUse VALUES (0, 0)");  // the account set's own answer wins
  EXPECT_EQ(Call(info, "CheckAdjustIsUsed", "props").ToLong(), 0);
  EXPECT_TRUE(Call(info, "CheckCanAddAdjustPeriod", "props").ToBool());
  // The 'delete' right is stored as 0, so deletion is refused, while adding is allowed.
  EXPECT_FALSE(Call(info, "CheckCandelAdjustPeriod", "props").ToBool());
}

TEST_F(SuiteTest, AdjustingPeriodUpdatesAreOneUnitOfWorkEach) {
  const Database& db = Suite::Get().db();
  Variant update = com::CreateObject("HXSGLPeriodic.AdjustPeriodUpdate");
  Variant rows = RowsOf({{{"FNumber", 13}, {"FName", "审计调整"}, {"FDes", "a\"b"}},
                         {{"FNumber", 14}, {"FName", "复核"}, {"FDes", ""}}});
  EXPECT_TRUE(Call(update, "UpdateProfile", "props", rows).ToBool());
  // The trace renders nested dictionaries in braces, in key order, and escapes the quote inside a
  // string.
  EXPECT_EQ(trace_,
            "call UpdateProfile {1={FNumber=13 FName=\"审计调整\" FDes=\"a\\\"b\"} "
            "2={FNumber=14 FName=\"复核\" FDes=\"\"}}\n");
  // An item without its year fails the whole call: the first item is not kept either.
  Variant statuses = RowsOf(
      {{{"FYear", 2024}, {"FStatus", 0}, {"FPeriod", 13}}, {{"FStatus", 1}, {"FPeriod", 14}}});
  EXPECT_THROW(Call(update, "UpdateVS", "props", statuses), com::ComError);
  EXPECT_TRUE(db.Query("SELECT * FROM t_AdjustPeriodStatus").rows.empty());
  statuses = RowsOf({{{"FYear", 2024}, {"FStatus", 0}, {"FPeriod", 13}},
                     {{"FYear", 2025}, {"FStatus", 1}, {"FPeriod", 13}}});
  // Both items name period 13 with different years, and both rows are stored.
  EXPECT_TRUE(Call(update, "UpdateVS", "props", statuses).ToBool());
  EXPECT_EQ(
      db.Query("SELECT FYear, FOpenStatus FROM t_AdjustPeriodStatus ORDER BY FYear").rows.size(),
      2u);
  // UpdateProfile stored periods 13 and 14, so deleting 14 leaves one row.
  EXPECT_TRUE(Call(update, "DeleteRow", "props", 14).ToBool());
  EXPECT_EQ(db.Query("SELECT FNumber FROM t_AdjustPeriod").rows.size(), 1u);
}

TEST_F(SuiteTest, AChosenAdjustingPeriodOperationAnswersFalseOrRaises) {
  auto& failures = Suite::Get().periodic_failures;
  // Failures are keyed by the operation's lower-case name. {false, ""} makes the call answer false
  // without touching the store, and {true, text} makes it raise with that text.
  failures["deleterow"] = {false, ""};
  failures["getperiodrs"] = {true, "服务器忙"};
  Suite::Get().db().Exec("INSERT INTO t_AdjustPeriod VALUES (13, '审计调整', '')");
  Variant update = com::CreateObject("HXSGLPeriodic.AdjustPeriodUpdate");
  EXPECT_FALSE(Call(update, "DeleteRow", "props", 13).ToBool());
  EXPECT_EQ(Suite::Get().db().Query("SELECT FNumber FROM t_AdjustPeriod").rows.size(), 1u);
  try {
    Call(com::CreateObject("HXSGLPeriodic.AdjustPeriodInfo"), "GetPeriodRS", "props");
    ADD_FAILURE() << "no error";
  } catch (const com::ComError& e) {
    EXPECT_EQ(e.info().description, "服务器忙");
    // The raised error carries the configured text and names the answering class's ProgID as its
    // source.
    EXPECT_EQ(e.info().source, "HXSGLPeriodic.AdjustPeriodInfo");
  }
}

}  // namespace
}  // namespace suite
