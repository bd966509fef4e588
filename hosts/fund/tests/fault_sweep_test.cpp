// Every save, delete and enable path of the fund windows, failed at each of its statements in turn
// and at its commit through the transaction object's fault hook. Each time the database's text
// must be shown, no success reported, the window still usable (the path run again succeeds) and the
// database as before, or, for a path of several units of work, in one of its documented states.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "hostscript/transcript.h"

namespace {

struct SweepPath {
  std::string name;
  std::string setup;  // lines before the fault is armed
  std::string path;   // the path itself
  // Printed only when the path succeeded; with a leading "!", printed only when it failed.
  std::string success;
  std::string after;       // lines run after a failure: the window is still usable
  std::string after_mark;  // what `after` must print
  // Several units of work: a statement printing the state, and the states a failure may leave
  // besides the one before. Empty for one unit of work, where nothing may change.
  std::string state = "";
  std::vector<std::string> documented = {};
  bool commits = true;  // false: the path only reads
};

// Products carry the time of their change: the clock stands still so that runs compare.
const std::string kProduct =
    "today 2026-06-01 12:00:00\nopen w_jkcpset\nclick cb_1\ntext p_name 新产品\nchoose p_hkfs "
    "3\nchoose p_hkzq 3\n"
    "choose p_jxfs 1\nchoose p_xsw 1\nchoose tsjx 1\nchoose ddlb_1 1\ntext p_kxq 1\ntext p_qs 2\n"
    "text p_hkzqsl 1\n";
const std::string kRegions = "set gs_userqybm 101\nset gs_userqymc 青山省\nopen w_qybm\n";
const std::string kVillageBooks = "today 2026-02-03 08:00:00\nset gs_userqybm 101010101002\n";

const std::vector<SweepPath> kPaths = {
    {"syspro_save",
     "open w_syspro\nclick rb_1\ntext sle_2 6000\nclick rb_21\ncell dw_1 2 rjsrsx 1600.50\n",
     "click cb_1\n", "保存成功", "click cb_1\n", "保存成功"},
    {"syspro_create_rows", "set gs_userqybm 101010101002\n", "open w_syspro\n", "",
     "close\nopen w_syspro\n"
     "sql SELECT COUNT(*) FROM s_optdesk WHERE qybm = '101010101002'\n",
     "row: 12\n"},
    {"first_month_prepare",
     kVillageBooks,
     "open w_first_month\n",
     "",
     "close\nopen w_first_month\nshow cb_1\n",
     "cb_1 commandbutton text=\"启用\" enabled=1",
     "SELECT (SELECT COUNT(*) FROM a_jbcs WHERE qybm = '101010101002' AND kjqj = ''), "
     "(SELECT COUNT(*) FROM a_zzye WHERE number LIKE '101010101002%')",
     // Loading the prepared rows failed: they stay for the next opening.
     {"row: 1|0\n", "row: 1|29\n"}},
    {"first_month_reinitialise",
     "today 2026-03-10 14:00:00\nsql INSERT INTO ff_loan (number, qybm, hh, jkje) VALUES ('L1', "
     "'101010101001', 'H001', 5000)\n",
     "answer yes yes\nopen w_first_month\n",
     "",
     "close\nanswer yes yes\nopen w_first_month\nshow cb_1\n",
     "cb_1 commandbutton text=\"启用\" enabled=1",
     "SELECT (SELECT COUNT(*) FROM ff_loan), (SELECT COUNT(*) FROM a_jbcs WHERE qybm = "
     "'101010101001'), "
     "(SELECT COUNT(*) FROM a_zzye WHERE number LIKE '101010101001%')",
     {"row: 0|0|0\n", "row: 0|1|0\n", "row: 0|1|29\n"}},
    {"first_month_enable",
     "today 2026-02-03 08:00:00\nset gs_userqybm 101010101002\nopen w_first_month\ncell dw_1 3 "
     "qcjf 300.10\n"
     "cell dw_1 14 qcjf 500\n",
     "answer yes\nclick cb_1\n", "账务系统已启用", "answer yes\nclick cb_1\n", "账务系统已启用"},
    {"jkcpset_insert", kProduct, "click cb_2\n", "借款产品保存成功", "click cb_2\n",
     "借款产品保存成功"},
    {"jkcpset_insert_default", kProduct + "click p_mrcp\n", "click cb_2\n", "借款产品保存成功",
     "click cb_2\n", "借款产品保存成功"},
    {"jkcpset_update",
     "today 2026-06-01 12:00:00\nopen w_jkcpset\nchoose p_name 小额分期借款\ntext p_des 新描述\n",
     "click cb_2\n", "借款产品保存成功", "click cb_2\n", "借款产品保存成功"},
    // The delete is committed first; making another product the default is a second unit of work.
    {"jkcpset_delete",
     "today 2026-06-01 12:00:00\nopen w_jkcpset\nchoose p_name 生产借款\n",
     "answer yes\nclick cb_4\nitems p_name\n",
     "!\"生产借款\"",
     "close\nopen w_jkcpset\nitems p_name\n",
     "  item 1 ",
     "SELECT COUNT(*), SUM(CASE WHEN SUBSTRING(pcode, 2, 1) = '1' THEN 1 ELSE 0 END) FROM s_jkcp "
     "WHERE qybm = '101010101001'",
     {"row: 1|0\n"}},
    {"kemu_add", "open w_kemu\nselect tv_1 2\nclick cb_add\ntext em_2 2301\ntext em_3 暂收款\n",
     "click cb_2\nshow tv_1\n", "data=\"2301\"", "click cb_2\nshow tv_1\n", "data=\"2301\""},
    {"kemu_delete", "open w_kemu\nexpand tv_1 1\nselect tv_1 1001\n",
     "answer yes\nclick cb_3\nshow tv_1\n", "!data=\"1001\"", "answer yes\nclick cb_3\nshow tv_1\n",
     "data=\"1002\""},
    {"qybm_save", kRegions + "select tv_1 10101\nclick cb_1\ntext sle_4 西山县\n",
     "click cb_2\nshow tv_1\n", " 西山县\"", "click cb_2\nshow tv_1\n", " 西山县\""},
    {"qybm_delete", kRegions + "select tv_1 10102\n", "answer yes\nclick cb_3\nshow tv_1\n",
     "!data=\"10102\"", "answer yes\nclick cb_3\nshow tv_1\n", "data=\"10101\""},
    {"xmlb_save", "open w_xmlb\nexpand tv_1 10\nselect tv_1 12\nclick cb_1\ntext sle_4 果蔬加工\n",
     "click cb_2\nshow tv_1\n", "1201 果蔬加工", "click cb_2\nshow tv_1\n", "1201 果蔬加工"},
    {"xmlb_delete", "open w_xmlb\nexpand tv_1 11\nselect tv_1 1102\n",
     "answer yes\nclick cb_3\nshow tv_1\n", "!data=\"1102\"", "answer yes\nclick cb_3\nshow tv_1\n",
     "data=\"1101\""},
    {"xmqbg_switch",
     "today 2026-04-20\nsql UPDATE a_jbcs SET kjqj = '202604' WHERE qybm = '101010101001'\n"
     "set gs_userqybm_old 101010101\nset gs_userqymc_old 柳林乡\nset gs_userqybm 101010101\n"
     "set gs_userqymc 柳林乡\nopen w_xmqbg\nselect tv_1 101010101001\n",
     "click cb_1\nprint gs_userqybm\nprint gs_userqymc\nprint gs_kjqj\n",
     "!gs_userqybm=101010101\n",
     "click cb_1\n",
     "项目区域已变更为  杏花村",
     "",
     {},
     false},
};

// What one failed run showed, split at the line the script prints right after the path.
struct Attempt {
  int exit_code = 0;
  std::string path_output, rest, err;
  bool fired = false;
  std::string before_hash, after_hash;
};

const char* const kEndOfPath = "row: end of path\n";

std::string line_after(const std::string& text, const std::string& prefix, size_t from = 0) {
  size_t at = text.find(prefix, from);
  if (at == std::string::npos) return "";
  size_t end = text.find('\n', at);
  return text.substr(at, end - at);
}

Attempt attempt(const SweepPath& p, const std::string& arm) {
  const hostscript::TranscriptHost host{HOST_PROGRAM, "", ".fund", true};
  std::string script = p.setup + "dbhash\n" + arm + "\n" + p.path +
                       // Refused while the window left a unit of work open.
                       "sql SELECT 'end of path'\n" + "fault\n" + "dbhash\n";
  if (!p.state.empty()) script += "sql " + p.state + "\n";
  script += p.after;
  auto result = hostscript::run_script(host, script, {"--demo"});
  Attempt r;
  r.exit_code = result.exit_code;
  r.err = result.err;
  size_t end = result.out.find(kEndOfPath);
  size_t first_hash = result.out.find("dbhash ");
  r.before_hash = line_after(result.out, "dbhash ");
  if (end == std::string::npos || first_hash == std::string::npos) {
    r.path_output = result.out;
    return r;
  }
  size_t path_start = result.out.find('\n', first_hash) + 1;
  r.path_output = result.out.substr(path_start, end - path_start);
  r.rest = result.out.substr(end + std::string(kEndOfPath).size());
  r.fired = r.rest.rfind("fault off\n", 0) == 0;
  r.after_hash = line_after(r.rest, "dbhash ");
  return r;
}

bool succeeded(const SweepPath& p, const std::string& output) {
  if (p.success[0] == '!') return output.find(p.success.substr(1)) == std::string::npos;
  return output.find(p.success) != std::string::npos;
}

void PrintTo(const SweepPath& p, std::ostream* os) { *os << p.name; }

class FaultSweep : public ::testing::TestWithParam<SweepPath> {};

// Checks one injected failure; the text the box must show is `text`, `saved` the hash of the
// database after the path succeeded.
void check_failure(const SweepPath& p, const Attempt& r, const std::string& text,
                   const std::string& saved) {
  EXPECT_NE(r.path_output.find("text=\"" + text + "\""), std::string::npos)
      << "the database's text is shown\n"
      << r.path_output;
  // A failure after the commit (refreshing what the window shows) leaves the work saved, and then
  // the success may be told; otherwise nothing was saved and no success is told.
  const bool committed = r.after_hash == saved && saved != r.before_hash;
  if (!p.success.empty() && r.after_hash == r.before_hash) {
    EXPECT_FALSE(succeeded(p, r.path_output)) << "no success after a failure\n" << r.path_output;
  }
  if (r.after_hash != r.before_hash && !committed) {
    ASSERT_FALSE(p.state.empty()) << "one unit of work changed the database\n" << r.rest;
    size_t row = r.rest.find("row: ");
    std::string state =
        row == std::string::npos ? "" : r.rest.substr(row, r.rest.find('\n', row) + 1 - row);
    bool documented = false;
    for (const auto& s : p.documented) documented = documented || state == s;
    EXPECT_TRUE(documented) << "undocumented state " << state;
  }
  // Run again, the path succeeds: the window is still usable.
  if (!committed) {
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.rest.find(p.after_mark), std::string::npos) << "the window is still usable\n"
                                                            << r.rest;
  }
}

TEST_P(FaultSweep, EveryStatementAndTheCommitFailCleanly) {
  const SweepPath& p = GetParam();
  const std::string saved = attempt(p, "fault off").after_hash;
  int statements = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("statement " + std::to_string(n));
    ASSERT_LE(n, 200) << "the path never completes";
    const std::string text = "sweep fault at statement " + std::to_string(n);
    Attempt r = attempt(p, "fault sql " + std::to_string(n) + " \"" + text + "\"");
    ASSERT_FALSE(r.rest.empty()) << "the path did not run to its end\n" << r.path_output << r.err;
    if (!r.fired) {
      // The path ran to its end before the fault: it has n - 1 statements and succeeded.
      statements = n - 1;
      if (!p.success.empty()) {
        EXPECT_TRUE(succeeded(p, r.path_output)) << r.path_output;
      }
      break;
    }
    check_failure(p, r, text, saved);
    if (HasFatalFailure()) return;
  }
  if (p.commits) {
    SCOPED_TRACE("commit");
    Attempt r = attempt(p, "fault commit \"sweep fault at commit\"");
    EXPECT_TRUE(r.fired) << "the path commits";
    check_failure(p, r, "sweep fault at commit", saved);
  }
  // The sweep's table, for the record.
  std::cout << "sweep " << p.name << " statements=" << statements
            << " faults=" << statements + p.commits << (HasFailure() ? " FAILED" : " ok") << "\n";
}

INSTANTIATE_TEST_SUITE_P(FundWindows, FaultSweep, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return info.param.name; });

}  // namespace
