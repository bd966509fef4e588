// The adjusting-period tab at its limit: with 12 ordinary periods, 366 is the last adjusting
// period that can be made; the row that would hold 367 is emptied and locked.
#include "com/forms/grid.h"
#include "com/forms/tab_control.h"
#include "fixture.h"
#include "frmSystemProfiles.h"

namespace ledger::testing {
namespace {

class AdjustTabTest : public SessionTest {};

TEST_F(AdjustTabTest, TwelvePeriodsStopAtAdjustingPeriod366) {
  Seed("GL", "PeriodCount", "12");
  Seed("GL", "AdjustPeriodCheck", "1");
  const suite::Database& db = suite::Suite::Get().db();
  db.Exec("BEGIN");
  for (int n = 13; n <= 365; ++n)
    db.Exec("INSERT INTO t_AdjustPeriod (FNumber, FName) VALUES (?1, ?2)",
            {n, "P" + std::to_string(n)});
  db.Exec("COMMIT");
  com::SetModalDriver([](com::Form& f) {
    f.Get<com::TabControl>("Stab").SelectByUser(4);
    auto& g = f.Get<com::Grid>("vsAdjustPeriod");
    ASSERT_EQ(g.max_rows(), 354);  // 353 definitions and the entry row
    g.DblClickByUser(2, 354);
    EXPECT_EQ(g.cell(1, 354), "366");
    ASSERT_EQ(g.max_rows(), 355);
    g.TypeByUser(2, 354, "最后");
    g.DblClickByUser(2, 355);
    EXPECT_EQ(g.max_rows(), 355);  // no row after it
    for (int col = 1; col <= 3; ++col) {
      EXPECT_EQ(g.cell(col, 355), "");
      EXPECT_TRUE(g.cell_locked(col, 355));
    }
    EXPECT_FALSE(g.TypeByUser(2, 355, "367"));
  });
  frmSystemProfiles form;
  form.ShowModal();
}

}  // namespace
}  // namespace ledger::testing
