// The chart-of-accounts window on a chart of 20,000 accounts: opening it (the class level counts
// the first-level accounts of each class) and the first expansion of an account with 2,000
// sub-accounts (one cursor over the children and one has-children look-up per child).
#include <benchmark/benchmark.h>

#include "fund_bench_host.h"
#include "ui/tree_view.h"

namespace {

constexpr int kAccounts = 20000;
constexpr int kWideChildren = 2000;
const char* const kWide = "1001";

// Account 1001 has 2,000 sub-accounts, every tenth of them with one of its own; the rest of the
// chart is first-level accounts of the five classes with 4-2 sub-accounts below them.
void build_chart() {
  int count = 0;
  fundbench::add_account(kWide, "1", 0);
  ++count;
  for (int i = 1; i <= kWideChildren; ++i) {
    const std::string code = fundbench::code(kWide, i, 4);
    fundbench::add_account(code, kWide, i % 10 == 0 ? 0 : 1);
    ++count;
    if (i % 10 == 0) {
      fundbench::add_account(code + "01", code, 1);
      ++count;
    }
  }
  for (int cls = 1; cls <= 5 && count < kAccounts; ++cls) {
    for (int first = 2; first <= 99 && count < kAccounts; ++first) {
      const std::string code = fundbench::code(std::to_string(cls) + "0", first, 2);
      fundbench::add_account(code, std::to_string(cls), 0);
      ++count;
      for (int sub = 1; sub <= 40 && count < kAccounts; ++sub) {
        fundbench::add_account(fundbench::code(code, sub, 2), code, 1);
        ++count;
      }
    }
  }
  if (count != kAccounts)
    throw std::logic_error("chart has " + std::to_string(count) + " accounts");
  pb::sqlca().commit();
}

struct Setup {
  Setup() {
    fundbench::start_host();
    build_chart();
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
    long wide = tv.find_by_data(kWide);
    state.ResumeTiming();
    tv.expand_item(wide);
    state.PauseTiming();
    if (tv.children(wide).size() != kWideChildren) state.SkipWithError("children missing");
    w.close();
    pb::Runtime::instance().pump();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kWideChildren);
}
BENCHMARK(BM_ExpandAccountWith2000Children)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
