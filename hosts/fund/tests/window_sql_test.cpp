// The windows' statements against the host's schema: the look-ups that run once per tree item or
// per account must be searches in an index, never scans of the table.
#include <gtest/gtest.h>

#include "embedded_sql.h"
#include "pb/transaction.h"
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

TEST_F(WindowSql, AccountLookupsSearchTheParentIndex) {
  const struct {
    const char* name;
    const char* sql;
  } cases[] = {{"has children", fund::kemu_sql::kHasChildren},
               {"children", fund::kemu_sql::kChildren}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string steps = plan(c.sql, {std::string("1001")});
    EXPECT_NE(steps.find("SEARCH a_kemu USING"), std::string::npos) << steps;
    EXPECT_NE(steps.find("INDEX ix_a_kemu_sjbm (sjbm=?)"), std::string::npos) << steps;
  }
}

}  // namespace
