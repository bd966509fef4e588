// The windows' statements against the host's schema: the look-ups that run once per tree item or
// per account must be searches in an index, never scans of the table.
#include <gtest/gtest.h>

#include "embedded_sql.h"
#include "pb/transaction.h"
#include "w_first_month_sql.h"
#include "w_kemu_sql.h"

namespace {

class WindowSql : public ::testing::Test {
 protected:
  void SetUp() override {
    trans.database = ":memory:";
    ASSERT_TRUE(trans.connect());
    trans.execute_immediate(fundhost::kSchemaSql);
    ASSERT_EQ(trans.sqlcode, 0) << trans.sqlerrtext;
    trans.commit();
  }

  // The plan's steps, one text each.
  std::string plan(const std::string& sql, const pb::Params& params) {
    std::string steps;
    for (const auto& row : trans.query("EXPLAIN QUERY PLAN " + sql, params))
      steps += row.text(3) + "\n";
    EXPECT_EQ(trans.sqlcode, 0) << trans.sqlerrtext;
    return steps;
  }

  pb::Transaction trans;
};

TEST_F(WindowSql, PerItemStatementsSearchAnIndex) {
  const struct {
    const char* name;
    const char* sql;
    pb::Params params;
    const char* search;
  } cases[] = {
      {"has children",
       fund::kemu_sql::kHasChildren,
       {std::string("1001")},
       "SEARCH a_kemu USING COVERING INDEX ix_a_kemu_sjbm (sjbm=?)"},
      {"children",
       fund::kemu_sql::kChildrenWithCounts,
       {std::string("1001")},
       "SEARCH a_kemu USING INDEX ix_a_kemu_sjbm (sjbm=?)"},
      {"has children of each child",
       fund::kemu_sql::kChildrenWithCounts,
       {std::string("1001")},
       "SEARCH g USING COVERING INDEX ix_a_kemu_sjbm (sjbm=?)"},
      {"roll-up write",
       fund::first_month_sql::kWriteRollup,
       {std::string("1"), std::string("2"), std::string("1010101010012026010001")},
       "SEARCH a_zzye USING INDEX sqlite_autoindex_a_zzye_1 (number=?)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string steps = plan(c.sql, c.params);
    EXPECT_NE(steps.find(c.search), std::string::npos) << steps;
  }
}

}  // namespace
