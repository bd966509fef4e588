// Several operators at once: fund-host processes, each with its own connection to one server
// database (OPTDESK_TEST_ODBC, scripts/with-server.sh, on the loopback), each saving a fixed number
// of loan products and opening the same society's books. Afterwards the invariants must hold and
// every save a process was told had succeeded must be there; a refused save shows the server's
// text. What each process saw is printed.
#include <gtest/gtest.h>

#include <iostream>

#include "server_processes.h"

namespace {
using namespace server_processes;

constexpr int kProcesses = 4;
constexpr int kSaves = 8;
const char* const kDatabase = "fund_concurrency";
const char* const kSociety = "101010101001";
const char* const kNewBooks = "101010101002";

std::string product(int process, int save) {
  return "并发" + std::to_string(process) + "-" + std::to_string(save);
}

// Each save in a freshly opened window, so that a refused one leaves nothing behind for the next.
std::string script(int process) {
  std::ostringstream s;
  s << "set gs_userqybm " << kNewBooks << "\nopen w_first_month\nclose\n";
  s << "set gs_userqybm " << kSociety << "\n";
  for (int i = 1; i <= kSaves; ++i) {
    s << "open w_jkcpset\nclick cb_1\ntext p_name " << product(process, i)
      << "\ntext p_jklv 5.25\ntext p_jkfxlv 10.5\nchoose p_hkfs 3\ntext p_hkzqsl 1\nchoose p_hkzq "
         "月\n"
         "text p_qs 10\ntext p_kxq 1\nchoose p_jxfs 2\nchoose p_xsw 4\nchoose tsjx 1\nchoose "
         "ddlb_1 2\n";
    if (i % 2 == 0) s << "click p_mrcp\n";
    s << "click cb_2\nclose\n";
  }
  return s.str();
}

TEST(FundHostServerConcurrency, InvariantsHoldAndNoSaveIsLost) {
  if (!std::getenv("OPTDESK_TEST_ODBC"))
    GTEST_SKIP() << "no server: run under scripts/with-server.sh";
  pb::Transaction admin;
  ASSERT_NO_FATAL_FAILURE(make_database(admin, kDatabase));

  fs::path work = fs::temp_directory_path() / ("fund-concurrency-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  std::ofstream(work / "empty.fund") << "# the demo data only\n";
  ASSERT_EQ(wait_for(spawn({HOST_PROGRAM, "--odbc", connection(kDatabase), "--demo",
                            (work / "empty.fund").string()},
                           work / "demo")),
            0)
      << slurp(work / "demo.err");

  std::vector<pid_t> pids;
  for (int p = 1; p <= kProcesses; ++p) {
    fs::path file = work / ("operator" + std::to_string(p) + ".fund");
    std::ofstream(file) << script(p);
    pids.push_back(spawn({HOST_PROGRAM, "--odbc", connection(kDatabase), "--demo", file.string()},
                         work / ("operator" + std::to_string(p))));
  }
  std::vector<std::string> saved;
  int refusals = 0;
  for (int p = 1; p <= kProcesses; ++p) {
    SCOPED_TRACE("operator " + std::to_string(p));
    EXPECT_EQ(wait_for(pids[p - 1]), 0) << slurp(work / ("operator" + std::to_string(p) + ".err"));
    std::istringstream out(slurp(work / ("operator" + std::to_string(p))));
    std::string line, last_refusal;
    int ok = 0, refused = 0, save = 0;
    while (std::getline(out, line)) {
      // Each save ends in exactly one of these two boxes.
      if (line.find("text=\"借款产品保存成功\"") != std::string::npos) {
        ++ok;
        saved.push_back(product(p, ++save));
      } else if (line.find("title=\"保存失败\"") != std::string::npos) {
        ++refused;
        ++save;
        last_refusal = line;
        EXPECT_EQ(line.find("text=\"\""), std::string::npos) << "a refusal says why: " << line;
      }
    }
    EXPECT_EQ(ok + refused, kSaves);
    refusals += refused;
    std::cout << "operator " << p << ": " << ok << " saved, " << refused << " refused"
              << (last_refusal.empty() ? "" : " (last: " + last_refusal + ")") << "\n";
  }

  pb::Transaction check;
  connect(check, connection(kDatabase), false);
  EXPECT_EQ(
      count(check, "SELECT COUNT(*) FROM s_jkcp WHERE qybm = ? AND SUBSTRING(pcode, 2, 1) = '1'",
            {std::string(kSociety)}),
      1)
      << "exactly one default product";
  EXPECT_EQ(count(check, "SELECT COUNT(*) FROM s_jkcp"),
            count(check, "SELECT COUNT(DISTINCT number) FROM s_jkcp"))
      << "no two products with one number";
  const long demo_products = 2;
  EXPECT_EQ(count(check, "SELECT COUNT(*) FROM s_jkcp WHERE qybm = ?", {std::string(kSociety)}),
            demo_products + static_cast<long>(saved.size()))
      << "every save told as done is there, and nothing else";
  for (const auto& name : saved)
    EXPECT_EQ(count(check, "SELECT COUNT(*) FROM s_jkcp WHERE pname = ?", {name}), 1) << name;
  // The books of the new society were opened once, whole: its settings row and a balance row per
  // account.
  long accounts = count(check, "SELECT COUNT(*) FROM a_kemu");
  EXPECT_EQ(count(check, "SELECT COUNT(*) FROM a_jbcs WHERE qybm = ?", {std::string(kNewBooks)}),
            1);
  EXPECT_EQ(count(check, "SELECT COUNT(*) FROM a_zzye WHERE SUBSTRING(number, 1, 12) = ?",
                  {std::string(kNewBooks)}),
            accounts);
  std::cout << kProcesses << " operators x " << kSaves << " saves: " << saved.size() << " saved, "
            << refusals << " refused with the server's text; invariants checked\n";
  check.disconnect();
  fs::remove_all(work);
  drop_database(admin, kDatabase);
}

}  // namespace
