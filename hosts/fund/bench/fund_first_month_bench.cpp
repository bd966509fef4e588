// The accounting initialisation window on a chart of 5,000 accounts: preparing the books (a zero
// balance row per account) and enabling them (saving the typed openings, the roll-up into every
// non-leaf account, the period and key rewrites), against the roll-up alone done by one set-based
// statement over the same rows.
#include <benchmark/benchmark.h>

#include "books_enabling.h"
#include "fund_bench_host.h"
#include "fund_charts.h"
#include "pb/datawindow.h"

namespace {

void ensure_setup() {
  static bool done = [] {
    fundbench::start_host();
    fundcharts::build_books_chart();
    return true;
  }();
  (void)done;
}

void BM_PrepareBooks(benchmark::State& state) {
  ensure_setup();
  for (auto _ : state) {
    pb::Window& w = pb::Runtime::instance().open("w_first_month");
    state.PauseTiming();
    w.close();
    pb::Runtime::instance().pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrepareBooks)->Unit(benchmark::kMillisecond);

void BM_EnableBooks(benchmark::State& state) {
  ensure_setup();
  fundbench::time_enabling_books(state);
}
BENCHMARK(BM_EnableBooks)->Unit(benchmark::kMillisecond);

// Every non-leaf row of the society gets the sums over the leaf rows below it, in one statement.
const char* const kSetBasedRollup =
    "UPDATE a_zzye SET "
    "qcjf = (SELECT COALESCE(SUM(l.qcjf), 0) FROM a_zzye l JOIN a_kemu lk ON lk.number = l.kmbm "
    "WHERE lk.mjkm = 1 AND SUBSTRING(l.number, 1, 12) = ?1 "
    "AND SUBSTRING(l.kmbm, 1, LEN(a_zzye.kmbm)) = a_zzye.kmbm), "
    "qcdf = (SELECT COALESCE(SUM(l.qcdf), 0) FROM a_zzye l JOIN a_kemu lk ON lk.number = l.kmbm "
    "WHERE lk.mjkm = 1 AND SUBSTRING(l.number, 1, 12) = ?1 "
    "AND SUBSTRING(l.kmbm, 1, LEN(a_zzye.kmbm)) = a_zzye.kmbm) "
    "WHERE SUBSTRING(number, 1, 12) = ?1 AND kmbm IN (SELECT number FROM a_kemu WHERE mjkm = 0)";

void BM_SetBasedRollup(benchmark::State& state) {
  ensure_setup();
  for (auto _ : state) {
    state.PauseTiming();
    pb::Window& w = fundbench::open_with_openings();
    auto& dw = dynamic_cast<pb::DataWindow&>(*w.find("dw_1"));
    if (dw.update() != 1) state.SkipWithError("saving the openings failed");
    pb::sqlca().commit();
    state.ResumeTiming();
    fundbench::run(kSetBasedRollup, {pb::global("gs_userqybm")});
    state.PauseTiming();
    pb::sqlca().rollback();
    w.close();
    pb::Runtime::instance().pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SetBasedRollup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
