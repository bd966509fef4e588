// Adding a child while another operator deletes its parent, on a server: fund-host processes,
// each with its own connection, race a sub-account against its account's delete (w_kemu), a
// sub-region against its region's delete (w_qybm), a sub-category against its category's delete
// (w_xmlb) and two new default loan products of one society against each other (w_jkcpset). The
// test locks the tables for writing once every process has prepared its database, so that each
// does every read its save depends on before any of them writes; then it lets them go at once.
// Under the isolation the windows run with on a server every race ends with the invariants whole
// (no account, region or category without its parent, one default product, no two products with
// one number), a refused save showing the server's text and losing nothing else; under the
// database's default, read committed (the host's `lock RC`), the add and the delete both succeed
// and leave an orphan. What each process saw is printed.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "server_processes.h"

namespace {
using namespace server_processes;

const char* const kSociety = "101010101001";
// Regions of the races hang under this county; each race has a township of its own.
const char* const kCounty = "1010101";
constexpr int kRounds = 3;

// The parents of race `n`: a first-level account of class 5, a township and a top-level category.
std::string account(int n) { return "59" + std::string(n < 10 ? "0" : "") + std::to_string(n); }
std::string township(int n) { return kCounty + std::string("5") + std::to_string(n); }
std::string category(int n) { return std::to_string(60 + n); }

struct Operator {
  const char* role;
  std::string script;
  std::string output = {};
  // Each refusal the operator saw: the text of its box.
  std::vector<std::string> refusals = {};
};

std::vector<Operator> operators(int n, bool read_committed) {
  const std::string head = read_committed ? "lock RC\n" : "";
  const std::string region_head =
      head + "set gs_userqybm " + kCounty + "\nset gs_userqymc 东河县\nopen w_qybm\n";
  const std::string product =
      "open w_jkcpset\nclick cb_1\ntext p_jklv 5.25\ntext p_jkfxlv 10.5\nchoose p_hkfs 3\n"
      "text p_hkzqsl 1\nchoose p_hkzq 月\ntext p_qs 10\ntext p_kxq 1\nchoose p_jxfs 2\n"
      "choose p_xsw 4\nchoose tsjx 1\nchoose ddlb_1 2\nclick p_mrcp\n";
  // An adder's script ends by showing the button whose caption tells whether its save went through.
  return {
      {"account add", head + "open w_kemu\nexpand tv_1 5\nselect tv_1 " + account(n) +
                          "\nclick cb_add\ntext em_2 " + account(n) +
                          "01\ntext em_3 竞态子目\nclick cb_2\nshow cb_add\n"},
      {"account delete", head + "open w_kemu\nexpand tv_1 5\nselect tv_1 " + account(n) +
                             "\nanswer yes\nclick cb_3\n"},
      {"region add", region_head + "select tv_1 " + township(n) +
                         "\nclick cb_1\ntext sle_4 竞态村" + std::to_string(n) +
                         "\nclick cb_2\nshow cb_1\n"},
      {"region delete", region_head + "select tv_1 " + township(n) + "\nanswer yes\nclick cb_3\n"},
      {"product 1", head + "set gs_userqybm " + kSociety + "\n" + product + "text p_name 竞态甲" +
                        std::to_string(n) + "\nclick cb_2\n"},
      {"product 2", head + "set gs_userqybm " + kSociety + "\n" + product + "text p_name 竞态乙" +
                        std::to_string(n) + "\nclick cb_2\n"},
      {"category add", head + "open w_xmlb\nselect tv_1 " + category(n) +
                           "\nclick cb_1\ntext sle_4 竞态子项" + std::to_string(n) +
                           "\nclick cb_2\nshow cb_1\n"},
      {"category delete",
       head + "open w_xmlb\nselect tv_1 " + category(n) + "\nanswer yes\nclick cb_3\n"},
  };
}

// What the operator's boxes say: every box but the delete question and the products' success is
// a refusal.
void read_refusals(Operator& op) {
  std::istringstream out(op.output);
  for (std::string line; std::getline(out, line);) {
    if (line.rfind("box ", 0) != 0) continue;
    if (line.find("icon=question") != std::string::npos ||
        line.find("text=\"借款产品保存成功\"") != std::string::npos)
      continue;
    size_t text = line.find(" text=\"");
    op.refusals.push_back(line.substr(text + 7, line.find("\" icon=") - text - 7));
  }
}

bool has(const std::string& output, const std::string& what) {
  return output.find(what) != std::string::npos;
}

class FundHostServerOrphans : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("OPTDESK_TEST_ODBC"))
      GTEST_SKIP() << "no server: run under scripts/with-server.sh";
    // A database of each test's own: ctest runs them side by side.
    database = "fund_orphans_" + std::to_string(getpid());
    ASSERT_NO_FATAL_FAILURE(make_database(admin, database));
    work = fs::temp_directory_path() / ("fund-orphans-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    std::ofstream(work / "empty.fund") << "# the demo data only\n";
    ASSERT_EQ(wait_for(spawn({HOST_PROGRAM, "--odbc", connection(database), "--demo",
                              (work / "empty.fund").string()},
                             work / "demo")),
              0)
        << slurp(work / "demo.err");
    ASSERT_NO_FATAL_FAILURE(connect(check, connection(database), true));
    // The parents of every race, without children.
    for (int n = 1; n <= 2 * kRounds; ++n) {
      check.execute(
          "INSERT INTO a_kemu (number, type, name, sjbm, yefx, mjkm, jldw, slbs, dzbs) "
          "VALUES (?, '费用类', ?, '5', 1, 0, '', 0, 0)",
          {account(n), "竞态科目" + std::to_string(n)});
      ASSERT_EQ(check.sqlcode, 0) << check.sqlerrtext;
      check.execute("INSERT INTO s_qybm (qybm, qymc, qyfbm, qyjb, dwmc) VALUES (?, ?, ?, 4, '')",
                    {township(n), "竞态乡" + std::to_string(n), std::string(kCounty)});
      ASSERT_EQ(check.sqlcode, 0) << check.sqlerrtext;
      check.execute("INSERT INTO s_xmlb (number, name, fbm) VALUES (?, ?, '0')",
                    {category(n), "竞态项目" + std::to_string(n)});
      ASSERT_EQ(check.sqlcode, 0) << check.sqlerrtext;
    }
  }
  void TearDown() override {
    if (!admin.connected()) return;
    check.disconnect();
    if (!HasFailure()) fs::remove_all(work);
    drop_database(admin, database);
  }

  // One race. The operators start behind a barrier (an advisory lock the test holds), so that the
  // tables are locked only once every one has prepared its database; then each does the reads of
  // its save and waits to write, and all go at once.
  std::vector<Operator> race(int n, bool read_committed) {
    std::vector<Operator> ops = operators(n, read_committed);
    pb::Transaction gate;
    connect(gate, connection(database), false);
    gate.select_into("SELECT 1 FROM pg_advisory_lock(21)");
    EXPECT_EQ(gate.sqlcode, 0) << gate.sqlerrtext;
    std::vector<pid_t> pids;
    for (size_t i = 0; i < ops.size(); ++i) {
      fs::path file = work / ("race" + std::to_string(n) + "-" + std::to_string(i) + ".fund");
      std::ofstream(file) << "sql SELECT 1 FROM pg_advisory_lock_shared(21)\n" << ops[i].script;
      pids.push_back(spawn({HOST_PROGRAM, "--odbc", connection(database), "--demo", file.string()},
                           work / ("race" + std::to_string(n) + "-" + std::to_string(i))));
    }
    wait_until_waiting("l.locktype = 'advisory'", ops.size());
    gate.execute_immediate("LOCK TABLE a_kemu, s_qybm, s_jkcp, s_xmlb IN SHARE MODE");
    EXPECT_EQ(gate.sqlcode, 0) << gate.sqlerrtext;
    gate.select_into("SELECT 1 FROM pg_advisory_unlock(21)");
    wait_until_waiting("c.relname IN ('a_kemu', 's_qybm', 's_jkcp', 's_xmlb')", ops.size());
    gate.rollback();
    gate.disconnect();
    for (size_t i = 0; i < ops.size(); ++i) {
      fs::path out = work / ("race" + std::to_string(n) + "-" + std::to_string(i));
      EXPECT_EQ(wait_for(pids[i]), 0)
          << ops[i].role << ": " << slurp(out) << slurp(out.string() + ".err");
      ops[i].output = slurp(out);
      read_refusals(ops[i]);
    }
    return ops;
  }

  // Until `expected` operators wait for a lock of the kind in this test's database (other tests
  // may race beside it in databases of their own). Bounded: an operator that failed
  // before it does not come, and the race goes on without it.
  void wait_until_waiting(const std::string& kind, size_t expected) {
    long waiting = 0;
    for (int tries = 0; tries < 1200 && waiting < static_cast<long>(expected); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      waiting = count(check,
                      "SELECT COUNT(*) FROM pg_locks l LEFT JOIN pg_class c ON c.oid = l.relation "
                      "WHERE NOT l.granted AND l.database = (SELECT oid FROM pg_database "
                      "WHERE datname = current_database()) AND " +
                          kind);
    }
    EXPECT_EQ(waiting, static_cast<long>(expected)) << "operators waiting for " << kind;
  }

  // Rows under a parent that is not there: accounts below the five classes, regions below "8",
  // categories below the root "0".
  long orphans() {
    return count(check,
                 "SELECT COUNT(*) FROM a_kemu c WHERE c.sjbm NOT IN ('1', '2', '3', '4', '5') "
                 "AND NOT EXISTS (SELECT 1 FROM a_kemu p WHERE p.number = c.sjbm)") +
           count(check,
                 "SELECT COUNT(*) FROM s_qybm c WHERE c.qyfbm <> '8' "
                 "AND NOT EXISTS (SELECT 1 FROM s_qybm p WHERE p.qybm = c.qyfbm)") +
           count(check,
                 "SELECT COUNT(*) FROM s_xmlb c WHERE c.fbm <> '0' "
                 "AND NOT EXISTS (SELECT 1 FROM s_xmlb p WHERE p.number = c.fbm)");
  }

  // What the operators were told is what the database holds: a save or delete told done is
  // there, a refused one left nothing.
  void told_is_kept(int n, const std::vector<Operator>& ops) {
    const bool account_added = has(ops[0].output, "cb_add commandbutton text=\"新增下级\"");
    const bool account_deleted = ops[1].refusals.empty();
    const bool region_added = has(ops[2].output, "cb_1 commandbutton text=\"新增下级\"");
    const bool region_deleted = ops[3].refusals.empty();
    const bool category_added = has(ops[6].output, "cb_1 commandbutton text=\"新增下级\"");
    const bool category_deleted = ops[7].refusals.empty();
    EXPECT_EQ(account_added, ops[0].refusals.empty());
    EXPECT_EQ(region_added, ops[2].refusals.empty());
    EXPECT_EQ(category_added, ops[6].refusals.empty());
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM a_kemu WHERE number = ?", {account(n) + "01"}),
              account_added ? 1 : 0);
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM a_kemu WHERE number = ?", {account(n)}),
              account_deleted ? 0 : 1);
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM s_qybm WHERE qybm = ?", {township(n) + "001"}),
              region_added ? 1 : 0);
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM s_qybm WHERE qybm = ?", {township(n)}),
              region_deleted ? 0 : 1);
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM s_xmlb WHERE number = ?", {category(n) + "01"}),
              category_added ? 1 : 0);
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM s_xmlb WHERE number = ?", {category(n)}),
              category_deleted ? 0 : 1);
    for (int p : {4, 5}) {
      const std::string name = std::string(p == 4 ? "竞态甲" : "竞态乙") + std::to_string(n);
      EXPECT_EQ(count(check, "SELECT COUNT(*) FROM s_jkcp WHERE pname = ?", {name}),
                ops[p].refusals.empty() ? 1 : 0)
          << name;
    }
    EXPECT_EQ(
        count(check, "SELECT COUNT(*) FROM s_jkcp WHERE qybm = ? AND SUBSTRING(pcode, 2, 1) = '1'",
              {std::string(kSociety)}),
        1)
        << "exactly one default product";
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM s_jkcp"),
              count(check, "SELECT COUNT(DISTINCT number) FROM s_jkcp"))
        << "no two products with one number";
  }

  static void report(const char* isolation, int n, const std::vector<Operator>& ops) {
    for (const Operator& op : ops) {
      std::cout << isolation << " race " << n << ", " << op.role << ": "
                << (op.refusals.empty() ? "done" : "refused: " + op.refusals.front()) << "\n";
    }
  }

  pb::Transaction admin, check;
  std::string database;
  fs::path work;
};

TEST_F(FundHostServerOrphans, TheWindowsIsolationKeepsEveryParent) {
  int refusals = 0;
  for (int n = 1; n <= kRounds; ++n) {
    SCOPED_TRACE("race " + std::to_string(n));
    std::vector<Operator> ops = race(n, false);
    report("TS", n, ops);
    // Of each pair whose reads the other's write makes stale, one is refused by the server.
    for (size_t pair : {0, 2, 4, 6}) {
      EXPECT_EQ(ops[pair].refusals.size() + ops[pair + 1].refusals.size(), 1u) << ops[pair].role;
      for (size_t i : {pair, pair + 1}) {
        for (const std::string& text : ops[i].refusals) {
          // The products' second of one number may also meet the primary key first.
          EXPECT_TRUE(has(text, "could not serialize") || (pair == 4 && has(text, "duplicate key")))
              << ops[i].role << ": " << text;
          ++refusals;
        }
      }
    }
    EXPECT_EQ(orphans(), 0);
    told_is_kept(n, ops);
  }
  std::cout << kRounds << " races of 8 operators under the windows' isolation: " << refusals
            << " refused with the server's text, " << orphans() << " orphans\n";
}

TEST_F(FundHostServerOrphans, ReadCommittedLeavesOrphans) {
  int refusals = 0;
  for (int n = kRounds + 1; n <= 2 * kRounds; ++n) {
    SCOPED_TRACE("race " + std::to_string(n));
    std::vector<Operator> ops = race(n, true);
    report("RC", n, ops);
    // Neither the add nor the delete sees the other's uncommitted row: both go through.
    for (size_t i : {0, 1, 2, 3, 6, 7})
      EXPECT_TRUE(ops[i].refusals.empty()) << ops[i].role << ": " << ops[i].output;
    // The products' primary key still refuses the second of one number.
    EXPECT_EQ(ops[4].refusals.size() + ops[5].refusals.size(), 1u);
    for (size_t i : {4, 5}) {
      for (const std::string& text : ops[i].refusals) {
        EXPECT_TRUE(has(text, "duplicate key")) << text;
        ++refusals;
      }
    }
    told_is_kept(n, ops);
    EXPECT_EQ(orphans(), 3 * (n - kRounds))
        << "each race leaves an account, a region and a category without parent";
  }
  std::cout << kRounds << " races of 8 operators under read committed: " << refusals << " refused, "
            << orphans() << " orphans\n";
}

}  // namespace
