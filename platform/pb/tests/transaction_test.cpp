/*
 * Tests pb::Transaction, a connection whose writes stay in one open unit of work until commit or
 * rollback. Each statement's outcome lands in sqlcode (0 for success, 100 for no row, -1 for
 * failure), sqlnrows and sqlerrtext. The tests also cover Cursor and Row reading, and the
 * server-style functions with a fixed clock. They check the FaultHook that fails a chosen
 * statement or commit once, and Pause, which lets statements run without tripping or counting down
 * armed faults. Further tests cover decimal columns, integer reads from Row, and a second
 * connection writing the same file.
 */
#include "pb/transaction.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "pb/clock.h"

namespace {

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.connect());
    // The 'bad' trigger aborts only its statement. The 'end' trigger raises ROLLBACK, which ends
    // the whole transaction.
    t.execute_immediate(
        "CREATE TABLE s (k TEXT PRIMARY KEY, v TEXT);"
        "CREATE TRIGGER s_refuse BEFORE UPDATE ON s WHEN NEW.v = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END;"
        "CREATE TRIGGER s_end BEFORE UPDATE ON s WHEN NEW.v = 'end' "
        "BEGIN SELECT RAISE(ROLLBACK, 'transaction ended'); END;");
    // Committed here so that the table survives the rollbacks in every test.
    t.commit();
  }
  // COUNT(*) always yields a row, so the result is dereferenced without a check.
  long count() { return t.select_into("SELECT COUNT(*) FROM s")->integer(0); }
  pb::Transaction t;
};

TEST_F(TransactionTest, NothingIsKeptWithoutCommit) {
  t.execute("INSERT INTO s VALUES (?, ?)", {std::string("a"), std::string("1")});
  EXPECT_EQ(t.sqlcode, 0);
  EXPECT_EQ(t.sqlnrows, 1);
  t.rollback();
  EXPECT_EQ(count(), 0);
  t.execute("INSERT INTO s VALUES (?, ?)", {std::string("a"), std::string("1")});
  t.commit();
  // Nothing is left to undo after the commit, so the row stays.
  t.rollback();
  EXPECT_EQ(count(), 1);
}

TEST_F(TransactionTest, FailuresCarryTheDatabaseText) {
  t.execute("INSERT INTO s VALUES ('a', '1')");
  t.execute("INSERT INTO s VALUES ('a', '2')");
  // A duplicate key gives -1 together with the database's own message.
  EXPECT_EQ(t.sqlcode, -1);
  EXPECT_NE(t.sqlerrtext.find("UNIQUE"), std::string::npos);
  t.execute("UPDATE s SET v = 'bad'");
  EXPECT_EQ(t.sqlcode, -1);
  EXPECT_EQ(t.sqlerrtext, "refused by trigger");
  t.execute("SELECT * FROM nowhere");
  EXPECT_EQ(t.sqlcode, -1);
  t.execute("SELECT ?", {});
  // A placeholder with no value bound fails as well.
  EXPECT_EQ(t.sqlcode, -1) << "missing host variable";
  t.rollback();
  // The rollback also undoes the first insert, which had succeeded.
  EXPECT_EQ(count(), 0);
}

TEST_F(TransactionTest, ATriggerThatEndsTheTransactionStartsANewOne) {
  t.execute("INSERT INTO s VALUES ('a', '1')");
  t.execute("UPDATE s SET v = 'end'");
  // RAISE(ROLLBACK) ends the transaction inside the database. The next statement must run inside a
  // new transaction, or the rollback below would not remove it.
  EXPECT_EQ(t.sqlcode, -1);
  t.execute("INSERT INTO s VALUES ('b', '1')");
  t.rollback();
  EXPECT_EQ(count(), 0) << "the later insert was inside a transaction too";
}

TEST_F(TransactionTest, SelectIntoAndCursors) {
  EXPECT_FALSE(t.select_into("SELECT v FROM s WHERE k = ?", {std::string("x")}));
  // No matching row gives an empty result and sqlcode 100, not a failure.
  EXPECT_EQ(t.sqlcode, 100);
  t.execute_immediate("INSERT INTO s VALUES ('b', '2'); INSERT INTO s VALUES ('a', NULL);");
  pb::Cursor c(t, "SELECT k, v FROM s WHERE k >= ? ORDER BY k");
  c.open({std::string("a")});
  pb::Row row;
  std::vector<std::string> seen;
  while (c.fetch(row)) seen.push_back(row.text(0) + "=" + (row.is_null(1) ? "NULL" : row.text(1)));
  // A fetch past the last row returns false and leaves sqlcode at 100. The NULL in column v is
  // read through is_null rather than text.
  EXPECT_EQ(t.sqlcode, 100);
  c.close();
  EXPECT_EQ(seen, (std::vector<std::string>{"a=NULL", "b=2"}));
}

TEST_F(TransactionTest, ServerFunctions) {
  pb::set_fixed_now(pb::DateTime{2026, 3, 4, 5, 6, 7});
  auto row = t.select_into(
      "SELECT LEN('ab  '), LEN(NULL), CONCAT('a', NULL, 'b'), GETDATE(), LEN('互助 ')");
  // The fixed clock is cleared before the assertions, so a failing ASSERT cannot leave it set for
  // later tests.
  pb::set_fixed_now(std::nullopt);
  ASSERT_TRUE(row);
  // LEN ignores trailing spaces ('ab  ' gives 2) and counts characters, not bytes. LEN(NULL) is
  // NULL, and CONCAT treats NULL as empty.
  EXPECT_EQ(row->integer(0), 2);
  EXPECT_TRUE(row->is_null(1));
  EXPECT_EQ(row->text(2), "ab");
  EXPECT_EQ(row->text(3), "2026-03-04 05:06:07");
  EXPECT_EQ(row->integer(4), 2);
}

// The hook fails the chosen statement whatever kind it is, without reaching the database, once;
// the statements before and after it run.
TEST_F(TransactionTest, TheHookFailsTheNthStatementOfAnyKindOnce) {
  using Run = void (*)(pb::Transaction&);
  const struct {
    const char* name;
    Run run;
  } kinds[] = {
      {"execute", [](pb::Transaction& t) { t.execute("INSERT INTO s VALUES ('x', '1')"); }},
      {"select_into", [](pb::Transaction& t) { t.select_into("SELECT COUNT(*) FROM s"); }},
      {"query", [](pb::Transaction& t) { t.query("SELECT k FROM s"); }},
      {"execute_immediate",
       [](pb::Transaction& t) { t.execute_immediate("INSERT INTO s VALUES ('x', '1')"); }},
      {"cursor open", [](pb::Transaction& t) { pb::Cursor(t, "SELECT k FROM s").open(); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // Counting starts now. The insert is the first statement, leaving 1 to go, and the kind under
    // test is the second, which fails.
    t.faults().fail_statement(2, "server says no");
    t.execute("INSERT INTO s VALUES ('a', '1')");
    EXPECT_EQ(t.sqlcode, 0);
    EXPECT_EQ(t.faults().statements_to_go(), 1);
    kind.run(t);
    EXPECT_EQ(t.sqlcode, -1);
    EXPECT_EQ(t.sqlerrtext, "server says no");
    EXPECT_EQ(t.faults().statements_to_go(), 0);
    EXPECT_TRUE(t.uncommitted()) << "the unit of work stays open";
    EXPECT_EQ(count(), 1) << "the failed statement never ran";
    // count() is itself a statement, and its sqlcode of 0 shows the hook is spent.
    EXPECT_EQ(t.sqlcode, 0) << "the hook fired once";
    t.rollback();
  }
}

TEST_F(TransactionTest, ARefusedCommitKeepsTheWorkUntilRolledBack) {
  // The armed commit fails once with this text and leaves the insert pending. The commit at the
  // end of the test then succeeds.
  t.faults().fail_commit("log full");
  t.execute("INSERT INTO s VALUES ('a', '1')");
  t.commit();
  EXPECT_EQ(t.sqlcode, -1);
  EXPECT_EQ(t.sqlerrtext, "log full");
  EXPECT_TRUE(t.uncommitted());
  t.rollback();
  EXPECT_FALSE(t.uncommitted());
  EXPECT_EQ(count(), 0);
  t.execute("INSERT INTO s VALUES ('b', '1')");
  t.commit();
  EXPECT_EQ(t.sqlcode, 0) << "the hook fired once";
  t.rollback();
  EXPECT_EQ(count(), 1);
}

TEST_F(TransactionTest, InspectionNeitherTripsNorMovesAFault) {
  // With no text given, the failure uses FaultHook::kDefaultText.
  t.faults().fail_statement(1);
  t.faults().fail_commit();
  {
    // While pause lives, statements and commits neither trip the armed faults nor count them down.
    pb::FaultHook::Pause pause(t.faults());
    EXPECT_EQ(count(), 0);
    t.commit();
    EXPECT_EQ(t.sqlcode, 0);
  }
  EXPECT_EQ(t.tables(), (std::vector<std::string>{"s"}));
  // Listing tables does not consume the statement fault either.
  EXPECT_EQ(t.faults().statements_to_go(), 1);
  EXPECT_TRUE(t.faults().commit_armed());
  // The first statement after the pause is the one that fails.
  EXPECT_FALSE(t.select_into("SELECT COUNT(*) FROM s"));
  EXPECT_EQ(t.sqlerrtext, pb::FaultHook::kDefaultText);
  // clear also disarms the commit fault, so this commit succeeds.
  t.faults().clear();
  t.commit();
  EXPECT_EQ(t.sqlcode, 0);
}

TEST_F(TransactionTest, OnlyWritesLeaveWorkUncommitted) {
  EXPECT_FALSE(t.uncommitted());
  count();
  // A read alone leaves no uncommitted work.
  EXPECT_FALSE(t.uncommitted()) << "a read is no unit of work";
  t.execute("UPDATE s SET v = 'x' WHERE k = 'none'");
  t.execute("INSERT INTO s VALUES ('a', '1')");
  EXPECT_TRUE(t.uncommitted());
  t.commit();
  EXPECT_FALSE(t.uncommitted());
}

// Amounts of 16 and 18 digits come back exactly as written, and still compare, order and add up
// by value in the database; whole-number decimals stay integers.
TEST(TransactionMoneyTest, DecimalColumnsKeepEveryDigit) {
  pb::Transaction t;
  ASSERT_TRUE(t.connect());
  t.execute_immediate(
      "CREATE TABLE m (k INT PRIMARY KEY, amount DECIMAL(18, 2) NULL, n DECIMAL(18, 0))");
  // The values include 16 digits before the point, signs, and trailing zeros such as "0.10".
  const char* amounts[] = {"12345678901234.56",
                           "99999999999999.99",
                           "9999999999999999.99",
                           "-9999999999999999.99",
                           "0.10",
                           "0.00"};
  std::int64_t k = 0;
  for (const char* a : amounts) {
    t.execute("INSERT INTO m (k, amount, n) VALUES (?, ?, ?)",
              {++k, *pb::Decimal::parse(a), std::int64_t{101010101001001} + k});
    ASSERT_EQ(t.sqlcode, 0) << t.sqlerrtext;
  }
  t.commit();
  k = 0;
  for (const char* a : amounts) {
    SCOPED_TRACE(a);
    auto row = t.select_into("SELECT amount, n FROM m WHERE k = ?", {++k});
    ASSERT_TRUE(row);
    // Both the decimal and the text reading give the digits exactly as written, trailing zeros
    // included.
    EXPECT_EQ(row->decimal(0)->to_string(), a);
    EXPECT_EQ(row->text(0), a);
    EXPECT_EQ(row->integer(1), 101010101001001 + k);
  }
  auto found = [&](const std::string& sql, const pb::Params& params = {}) {
    std::string keys;
    for (const auto& row : t.query(sql, params)) keys += row.text(0) + " ";
    return keys;
  };
  EXPECT_EQ(found("SELECT k FROM m WHERE amount = 0"), "6 ");
  EXPECT_EQ(found("SELECT k FROM m WHERE amount = 0.1"), "5 ");
  // Only 99999999999999.99 and 9999999999999999.99 exceed the bound, so comparison is by value.
  EXPECT_EQ(found("SELECT k FROM m WHERE amount > ? ORDER BY amount",
                  {*pb::Decimal::parse("99999999999999.98")}),
            "2 3 ");
  // The order is by value: -9999999999999999.99, 0.00, 0.10, 12345678901234.56, 99999999999999.99,
  // 9999999999999999.99.
  EXPECT_EQ(found("SELECT k FROM m ORDER BY amount"), "4 6 5 1 2 3 ");
  EXPECT_EQ(found("SELECT MAX(amount) FROM m"), "9999999999999999.99 ");
  // A DECIMAL(18, 0) column stores whole numbers as integers.
  EXPECT_EQ(found("SELECT typeof(n) FROM m WHERE k = 1"), "integer ");
}

// Another program (the query tool) writes the same file while this connection has only read: the
// write is not held off, and the next read here sees it, as on the server.
TEST(TransactionFileTest, ReadsNeitherBlockOtherWritersNorMissTheirWork) {
  auto file =
      std::filesystem::temp_directory_path() / ("pb-shared-" + std::to_string(getpid()) + ".db");
  // A file left by an earlier run with the same process id is removed first.
  std::filesystem::remove(file);
  pb::Transaction host, tool;
  host.database = tool.database = file.string();
  ASSERT_TRUE(host.connect());
  host.execute_immediate("CREATE TABLE s (k TEXT PRIMARY KEY)");
  host.commit();
  ASSERT_TRUE(tool.connect());
  // host's open read must not hold anything that stops tool's write below.
  host.query("SELECT k FROM s");  // a window reads and never commits

  tool.execute("INSERT INTO s VALUES ('a')");
  tool.commit();
  EXPECT_EQ(tool.sqlcode, 0) << tool.sqlerrtext;
  // host's next read sees the row that tool committed.
  EXPECT_EQ(host.query("SELECT k FROM s").size(), 1u);

  // Uncommitted writes of this connection are still its own until it commits or rolls back.
  host.execute("INSERT INTO s VALUES ('b')");
  EXPECT_EQ(host.query("SELECT k FROM s").size(), 2u);
  host.rollback();
  EXPECT_EQ(host.query("SELECT k FROM s").size(), 1u);
  host.disconnect();
  tool.disconnect();
  // Removes the database together with the side files that may be left beside it.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace

namespace {

TEST(Row, IntegersReadBackLongKeysExactly) {
  // Row's integer() reads an int64 as is and parses a 15-digit text exactly. It truncates "12.9"
  // to 12, gives 0 for text that is not a number, and turns 3.0 into 3.
  pb::Row row({std::int64_t{101010101001002}, std::string("101010101001003"), std::string("12.9"),
               std::string("x"), 3.0},
              {"", "", "", "", ""});
  EXPECT_EQ(row.integer(0), 101010101001002);
  EXPECT_EQ(row.integer(1), 101010101001003) << "too long for a six-place decimal";
  EXPECT_EQ(row.integer(2), 12);
  EXPECT_EQ(row.integer(3), 0);
  EXPECT_EQ(row.integer(4), 3);
}

}  // namespace
