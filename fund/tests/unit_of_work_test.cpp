// A window's unit of work: what it commits stays, what a failure or an early return leaves goes.
#include "unit_of_work.h"

#include <gtest/gtest.h>

#include "pb/runtime.h"
#include "pb/transaction.h"

namespace {

class UnitOfWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test connects to a fresh in-memory database, so table t starts empty.
    sqlca.dbms = "SQLite";
    sqlca.database = ":memory:";
    ASSERT_TRUE(sqlca.connect());
    sqlca.execute_immediate("CREATE TABLE t (a int)");
    // Committed before any UnitOfWork exists, so the table outlives the tests' rollbacks.
    sqlca.commit();
  }
  void TearDown() override { pb::Runtime::instance().reset(); }

  long rows() {
    auto count = sqlca.select_into("SELECT COUNT(*) FROM t");
    // -1 when the count cannot be read, so it is never mistaken for an empty table.
    return count ? static_cast<long>(count->integer(0)) : -1;
  }

  pb::Transaction& sqlca = pb::sqlca();
};

TEST_F(UnitOfWorkTest, KeepsWhatItCommits) {
  {
    fund::UnitOfWork work;
    sqlca.execute("INSERT INTO t VALUES (1)");
    EXPECT_TRUE(work.commit());
  }
  EXPECT_EQ(rows(), 1);
}

TEST_F(UnitOfWorkTest, AFailedStatementIsNotCommittedAndItsTextOutlivesTheRollback) {
  fund::UnitOfWork work;
  sqlca.execute("INSERT INTO t VALUES (1)");
  // The missing table fails, so the commit refuses and the first insert is rolled back with it.
  sqlca.execute("INSERT INTO missing VALUES (1)");
  EXPECT_FALSE(work.commit());
  EXPECT_NE(work.rollback().find("missing"), std::string::npos);
  EXPECT_FALSE(sqlca.uncommitted());
  EXPECT_EQ(rows(), 0);
}

TEST_F(UnitOfWorkTest, AScopeLeftWithoutCommitRollsBack) {
  {
    fund::UnitOfWork work;
    sqlca.execute("INSERT INTO t VALUES (1)");
  }
  EXPECT_FALSE(sqlca.uncommitted());
  EXPECT_EQ(rows(), 0);
}

}  // namespace
