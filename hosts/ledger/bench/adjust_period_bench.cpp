// Opening the system-parameters dialog of the settlement centre and arriving on the adjusting-
// period tab, with 354 definitions in a store of 10,000 profile rows; beside it, the store
// look-ups that load needs, read directly with prepared statements.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ProfileBindings.h"
#include "com/forms/form.h"
#include "com/forms/grid.h"
#include "com/forms/tab_control.h"
#include "database.h"
#include "frmSystemProfiles.h"
#include "suite.h"
#include "ui/message_box.h"
#include "win32/registry.h"

namespace {

// Target total of t_SystemProfile rows after seeding, counting the named keys as well as the
// fillers.
constexpr int kProfileRows = 10000;
constexpr int kDefinitions = 354;  // 13 ... 366 with 12 periods

// Builds the store once per process: both benchmarks call it, and the static flag makes every
// later call return at once.
void SeedStore() {
  static bool done = false;
  if (done) return;
  done = true;
  // Registry root under the temp directory, named with the process id, so concurrent runs do not
  // share settings.
  win32::RegSetRoot(std::filesystem::temp_directory_path() /
                    ("ledger-bench-" + std::to_string(getpid())));
  suite::RegisterSuiteClasses();
  suite::Suite& s = suite::Suite::Get();
  s.Reset();
  const suite::Database& db = s.db();
  db.Exec("BEGIN");
  for (const auto& [key, value] :
       std::vector<std::pair<const char*, const char*>>{{"PeriodCount", "12"},
                                                        {"StartYear", "2024"},
                                                        {"CurrentYear", "2025"},
                                                        {"AdjustPeriodCheck", "1"}})
    db.Exec("INSERT INTO t_SystemProfile (FCategory, FKey, FValue) VALUES ('GL', ?1, ?2)",
            {key, value});
  db.Exec(
      "INSERT INTO t_SystemProfile (FCategory, FKey, FValue) VALUES ('General', 'CompanyName', "
      "'公司')");
  // Fillers start from the current row count, so the table ends at exactly kProfileRows: with 5
  // rows already present, Filler5 to Filler9999 are added.
  for (int i =
           static_cast<int>(db.Query("SELECT COUNT(*) FROM t_SystemProfile").rows[0][0].ToLong());
       i < kProfileRows; ++i)
    db.Exec("INSERT INTO t_SystemProfile (FCategory, FKey, FValue) VALUES ('ZZ', ?1, ?2)",
            {"Filler" + std::to_string(i), std::to_string(i)});
  // Numbers 13 to 366, since 13 + 354 = 367 is the exclusive bound.
  for (int n = 13; n < 13 + kDefinitions; ++n)
    db.Exec("INSERT INTO t_AdjustPeriod (FNumber, FName, FDescription) VALUES (?1, ?2, '')",
            {n, "调整" + std::to_string(n)});
  // The BEGIN and COMMIT pair wraps every insert above in one transaction.
  db.Exec("COMMIT");
  s.shared_properties[{getpid(), "PropsString"}] =
      com::Variant("Language=CHS;SUBID=JS;R7Version=STD;");
  s.shared_properties[{getpid(), "ZRLogin"}] = com::Variant(suite::MakeLoginObject());
  // Every message box is answered Ok at once, so no prompt can stop a timed run.
  ui::set_message_box_handler([](const ui::MessageBoxRequest&) { return ui::Answer::Ok; });
}

void BM_OpenDialogAndActivateAdjustTab(benchmark::State& state) {
  SeedStore();
  int rows = 0;
  // The driver is handed the form; it selects tab 4 as a user would and keeps the adjusting-period
  // grid's row count for the check after the loop.
  com::SetModalDriver([&](com::Form& f) {
    f.Get<com::TabControl>("Stab").SelectByUser(4);
    rows = f.Get<com::Grid>("vsAdjustPeriod").max_rows();
  });
  for (auto _ : state) {
    // A fresh dialog in each iteration, so every measured run includes construction and the full
    // load.
    ledger::frmSystemProfiles form;
    form.ShowModal();
  }
  // Cleared because the driver captures the local rows, which goes away when this function
  // returns.
  com::SetModalDriver(nullptr);
  // Expects 355 rows, one more than the 354 definitions.
  if (rows != kDefinitions + 1) state.SkipWithError("the tab did not show every definition");
}
BENCHMARK(BM_OpenDialogAndActivateAdjustTab)->Unit(benchmark::kMillisecond);

// Every key the load reads, each with a prepared statement, and the definitions in order.
void BM_RawStoreLookups(benchmark::State& state) {
  SeedStore();
  sqlite3* db = suite::Suite::Get().db().handle();
  std::vector<std::pair<std::string, std::string>> keys = {
      {"GR", "DataType"},      {"GL", "GaSystem"},     {"GL", "PeriodCount"},
      {"GL", "StartYear"},     {"GL", "StartPeriod"},  {"GL", "CurrentYear"},
      {"GL", "CurrentPeriod"}, {"GL", "PeriodByMonth"}};
  for (const auto& b : ledger::ProfileBindings()) keys.emplace_back(b.category, b.key);
  sqlite3_stmt* value = nullptr;
  sqlite3_stmt* periods = nullptr;
  // Both statements are prepared once, outside the timed loop, so only binding and stepping are
  // measured.
  sqlite3_prepare_v2(db, "SELECT FValue FROM t_SystemProfile WHERE FCategory = ?1 AND FKey = ?2",
                     -1, &value, nullptr);
  sqlite3_prepare_v2(db, "SELECT FNumber, FName, FDescription FROM t_AdjustPeriod ORDER BY FNumber",
                     -1, &periods, nullptr);
  for (auto _ : state) {
    for (const auto& [category, key] : keys) {
      // SQLITE_STATIC is enough because keys is not changed while the statement uses its strings.
      sqlite3_bind_text(value, 1, category.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(value, 2, key.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(value) == SQLITE_ROW)
        benchmark::DoNotOptimize(sqlite3_column_text(value, 0));
      // Reset lets the same statement be bound and stepped again for the next key.
      sqlite3_reset(value);
    }
    while (sqlite3_step(periods) == SQLITE_ROW)
      benchmark::DoNotOptimize(sqlite3_column_text(periods, 1));
    sqlite3_reset(periods);
  }
  sqlite3_finalize(value);
  sqlite3_finalize(periods);
  // Reports how many keys each iteration looked up: the eight fixed ones plus one per binding.
  state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_RawStoreLookups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
