#pragma once
// Times the first expansion of the account with 2,000 sub-accounts in w_kemu, as the window does
// it; shared by the in-memory and the server runs so both measure the same thing.
#include <benchmark/benchmark.h>

#include "fund_charts.h"
#include "pb/runtime.h"
#include "ui/tree_view.h"

namespace fundbench {

inline ui::TreeView& kemu_tree(pb::Window& w) {
  return dynamic_cast<ui::TreeView&>(*w.find("tv_1"));
}

inline void time_wide_expansion(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    pb::Window& w = pb::Runtime::instance().open("w_kemu");
    ui::TreeView& tv = kemu_tree(w);
    tv.expand_item(tv.find_by_data("1"));
    long wide = tv.find_by_data(fundcharts::kWide);
    state.ResumeTiming();
    tv.expand_item(wide);
    state.PauseTiming();
    if (tv.children(wide).size() != fundcharts::kWideChildren)
      state.SkipWithError("children missing");
    w.close();
    pb::Runtime::instance().pump();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * fundcharts::kWideChildren);
}

}  // namespace fundbench
