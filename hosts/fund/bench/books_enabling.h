#pragma once
// Times enabling the books in w_first_month with an opening typed into every leaf account; shared
// by the in-memory and the server runs so both measure the same thing.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "fund_bench_host.h"
#include "pb/datawindow.h"
#include "ui/button.h"

namespace fundbench {

// Opens the window (preparing the books) and types an opening into every leaf account.
inline pb::Window& open_with_openings() {
  pb::Window& w = pb::Runtime::instance().open("w_first_month");
  auto& dw = dynamic_cast<pb::DataWindow&>(*w.find("dw_1"));
  for (long r = 1; r <= dw.row_count(); ++r)
    if (dw.get_item(r, "a_kemu_mjkm") == pb::Value{std::int64_t{1}})
      dw.set_item(r, "qcjf", "1234.56");
  return w;
}

inline void time_enabling_books(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    pb::Window& w = open_with_openings();
    auto& cb_1 = dynamic_cast<ui::Button&>(*w.find("cb_1"));
    state.ResumeTiming();
    cb_1.click_by_user();
    state.PauseTiming();
    if (w.is_open()) state.SkipWithError("enabling failed");
    pb::Runtime::instance().pump();
    // Back to a society that is not enabled, so that the next opening asks nothing.
    run("UPDATE a_jbcs SET kjqj = '' WHERE qybm = ?", {pb::global("gs_userqybm")});
    pb::sqlca().commit();
    state.ResumeTiming();
  }
}

}  // namespace fundbench
