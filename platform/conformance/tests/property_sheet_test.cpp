// The settings sheet's run as a page sees it: what it hears, in which order, and what the sheet
// answers for OK and for Cancel; and the page's dialog units.
#include <string>
#include <vector>

#include "conformance/check.h"
#include "conformance/seam.h"

using namespace seam;

namespace {

std::string Events(const std::vector<int>& events) {
  std::string text;
  for (int event : events) text += (text.empty() ? "" : " ") + std::to_string(event);
  return text;
}

constexpr int kSetActive = -200;
constexpr int kKillActive = -201;
constexpr int kApply = -202;
constexpr int kReset = -203;
constexpr int kQueryCancel = -209;

}  // namespace

CONF_TEST(property_sheet, OkLeavesThePageThenAppliesAndAnswersOne) {
  SheetRun run = RunPropertySheet(true);
  CHECK_EQ(Events(run.pageEvents), Events({kInitDialog, kSetActive, kKillActive, kApply}));
  CHECK_EQ(run.result, 1LL);
}

CONF_TEST(property_sheet, CancelAsksThePageThenResetsAndAnswersZero) {
  SheetRun run = RunPropertySheet(false);
  CHECK_EQ(Events(run.pageEvents), Events({kInitDialog, kSetActive, kQueryCancel, kReset}));
  CHECK_EQ(run.result, 0LL);
}

CONF_TEST(property_sheet, DialogUnitsOfMsShellDlg8) {
  SheetRun run = RunPropertySheet(false);
  CHECK_EQ(run.baseX, 6);
  // "MS Shell Dlg" is the system's sans serif at 13 pixels a line; Wine draws it with its own
  // Tahoma, a pixel shorter.
  CHECK_EQ(run.baseY, RunsOnWine() ? 12 : 13);
}
