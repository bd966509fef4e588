// The chart-of-accounts window on a chart of 20,000 accounts: opening it (the class level counts
// the first-level accounts of each class) and the first expansion of an account with 2,000
// sub-accounts (one statement: every child with its has-children count).
#include <benchmark/benchmark.h>

#include "fund_bench_host.h"
#include "fund_charts.h"
#include "ui/tree_view.h"

namespace {

struct Setup {
  Setup() {
    fundbench::start_host();
    fundcharts::build_wide_chart();
  }
};

void ensure_setup() { static Setup setup; }

ui::TreeView& tree(pb::Window& w) { return dynamic_cast<ui::TreeView&>(*w.find("tv_1")); }

void BM_OpenChartOfAccounts(benchmark::State& state) {
  ensure_setup();
  for (auto _ : state) {
    pb::Window& w = pb::Runtime::instance().open("w_kemu");
    benchmark::DoNotOptimize(tree(w).children(0).size());
    w.close();
    pb::Runtime::instance().pump();
  }
}
BENCHMARK(BM_OpenChartOfAccounts)->Unit(benchmark::kMillisecond);

void BM_ExpandAccountWith2000Children(benchmark::State& state) {
  ensure_setup();
  for (auto _ : state) {
    state.PauseTiming();
    pb::Window& w = pb::Runtime::instance().open("w_kemu");
    ui::TreeView& tv = tree(w);
    tv.expand_item(tv.find_by_data("1"));
    long wide = tv.find_by_data(fundcharts::kWide);
    state.ResumeTiming();
    tv.expand_item(wide);
    state.PauseTiming();
    if (tv.children(wide).size() != fundcharts::kWideChildren) state.SkipWithError("children missing");
    w.close();
    pb::Runtime::instance().pump();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * fundcharts::kWideChildren);
}
BENCHMARK(BM_ExpandAccountWith2000Children)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
