// The fund windows on a database server (OPTDESK_TEST_ODBC, scripts/with-server.sh), side by side:
// expanding an account with 2,000 sub-accounts in a chart of 20,000 as the window does it (one
// statement), the per-child look-up pattern (one round trip per child) and one grouped query
// computing the same items and buttons; and the accounting initialisation of 5,000 accounts.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "books_enabling.h"
#include "fund_bench_host.h"
#include "fund_charts.h"
#include "pb/datawindow.h"
#include "ui/tree_view.h"
#include "wide_expansion.h"

namespace {

bool server_known(benchmark::State& state) {
  if (std::getenv("OPTDESK_TEST_ODBC")) return true;
  state.SkipWithError("no server: run under scripts/with-server.sh");
  return false;
}

// A fresh database from the server's template, the host on it and the chart built once.
void use_database(const std::string& name, void (*build)()) {
  static std::string current;
  if (current == name) return;
  pb::Transaction admin;
  fundbench::use_odbc(admin, std::getenv("OPTDESK_TEST_ODBC"));
  admin.autocommit = true;
  if (!admin.connect()) throw std::runtime_error(admin.sqlerrtext);
  admin.execute_immediate("DROP DATABASE IF EXISTS " + name);
  admin.execute_immediate("CREATE DATABASE " + name + " TEMPLATE " +
                          std::getenv("OPTDESK_TEST_TEMPLATE"));
  if (admin.sqlcode != 0) throw std::runtime_error(admin.sqlerrtext);
  fundbench::start_host(std::string(std::getenv("OPTDESK_TEST_ODBC")) + ";Database=" + name);
  build();
  current = name;
}

void BM_ServerExpandAccountWith2000Children(benchmark::State& state) {
  if (!server_known(state)) return;
  use_database("fund_bench_tree", fundcharts::build_wide_chart);
  fundbench::time_wide_expansion(state);
}
BENCHMARK(BM_ServerExpandAccountWith2000Children)->Unit(benchmark::kMillisecond);

// The same items as the children's cursor followed by a has-children count per child.
void BM_ServerPerChildLookups(benchmark::State& state) {
  if (!server_known(state)) return;
  use_database("fund_bench_tree", fundcharts::build_wide_chart);
  for (auto _ : state) {
    ui::TreeView tv("tv_1");
    long root = tv.insert_item_last(0, ui::TreeItem{});
    std::vector<pb::Row> children =
        pb::sqlca().query("SELECT number, name FROM a_kemu WHERE sjbm = ? ORDER BY number ASC",
                          {std::string(fundcharts::kWide)});
    for (const pb::Row& row : children) {
      auto count =
          pb::sqlca().select_into("SELECT COUNT(*) FROM a_kemu WHERE sjbm = ?", {row.text(0)});
      ui::TreeItem item;
      item.data = row.text(0);
      item.label = row.text(0) + " " + row.text(1);
      item.children = count && count->integer(0) > 0;
      tv.insert_item_last(root, item);
    }
    benchmark::DoNotOptimize(tv.children(root).size());
  }
  pb::sqlca().commit();
}
BENCHMARK(BM_ServerPerChildLookups)->Unit(benchmark::kMillisecond);

// What the expansion is measured against: every child and its button in one grouped query.
void BM_ServerGroupedQuery(benchmark::State& state) {
  if (!server_known(state)) return;
  use_database("fund_bench_tree", fundcharts::build_wide_chart);
  for (auto _ : state) {
    ui::TreeView tv("tv_1");
    long root = tv.insert_item_last(0, ui::TreeItem{});
    pb::Cursor cursor(pb::sqlca(),
                      "SELECT c.number, c.name, COUNT(g.number) FROM a_kemu c LEFT JOIN a_kemu g "
                      "ON g.sjbm = c.number "
                      "WHERE c.sjbm = ? GROUP BY c.number, c.name ORDER BY c.number");
    cursor.open({std::string(fundcharts::kWide)});
    pb::Row row;
    while (cursor.fetch(row)) {
      ui::TreeItem item;
      item.data = row.text(0);
      item.label = row.text(0) + " " + row.text(1);
      item.children = row.integer(2) > 0;
      tv.insert_item_last(root, item);
    }
    benchmark::DoNotOptimize(tv.children(root).size());
  }
  pb::sqlca().commit();
}
BENCHMARK(BM_ServerGroupedQuery)->Unit(benchmark::kMillisecond);

// Opening the window prepares the books (a balance row per account); typing an opening into every
// leaf and enabling saves them, rolls them up and rewrites period and keys.
void BM_ServerEnableBooksOf5000Accounts(benchmark::State& state) {
  if (!server_known(state)) return;
  use_database("fund_bench_books", fundcharts::build_books_chart);
  fundbench::time_enabling_books(state);
}
BENCHMARK(BM_ServerEnableBooksOf5000Accounts)->Unit(benchmark::kMillisecond);

// Preparing the books of a society that has none: 5,000 balance rows in one unit of work.
void BM_ServerPrepareBooksOf5000Accounts(benchmark::State& state) {
  if (!server_known(state)) return;
  use_database("fund_bench_books", fundcharts::build_books_chart);
  for (auto _ : state) {
    state.PauseTiming();
    fundbench::run("DELETE FROM a_zzye");
    fundbench::run("DELETE FROM a_jbcs");
    pb::sqlca().commit();
    state.ResumeTiming();
    pb::Window& w = pb::Runtime::instance().open("w_first_month");
    state.PauseTiming();
    w.close();
    pb::Runtime::instance().pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ServerPrepareBooksOf5000Accounts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
