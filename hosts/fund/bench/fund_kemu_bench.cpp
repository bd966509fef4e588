// The chart-of-accounts window on a chart of 20,000 accounts: opening it (the class level counts
// the first-level accounts of each class) and the first expansion of an account with 2,000
// sub-accounts (one statement: every child with its has-children count).
#include <benchmark/benchmark.h>

#include "fund_bench_host.h"
#include "fund_charts.h"
#include "wide_expansion.h"

namespace {

struct Setup {
  Setup() {
    fundbench::start_host();
    fundcharts::build_wide_chart();
  }
};

void ensure_setup() { static Setup setup; }

void BM_OpenChartOfAccounts(benchmark::State& state) {
  ensure_setup();
  for (auto _ : state) {
    pb::Window& w = pb::Runtime::instance().open("w_kemu");
    benchmark::DoNotOptimize(fundbench::kemu_tree(w).children(0).size());
    w.close();
    pb::Runtime::instance().pump();
  }
}
BENCHMARK(BM_OpenChartOfAccounts)->Unit(benchmark::kMillisecond);

void BM_ExpandAccountWith2000Children(benchmark::State& state) {
  ensure_setup();
  fundbench::time_wide_expansion(state);
}
BENCHMARK(BM_ExpandAccountWith2000Children)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
