/*
 * Adds the accounting-period tab's controls to a form: five read-only boxes drawn bold on the
 * button-face colour, a disabled natural-year check box, and a locked grid with two columns. Every
 * control is made locked or disabled here, so the tab only shows the calendar and never edits it.
 */
#include "frmSystemProfilesCalendar.h"

#include "com/forms/check_box.h"
#include "com/forms/form.h"
#include "com/forms/grid.h"
#include "com/forms/text_box.h"

namespace ledger {
namespace {

// The calendar's boxes: grey, bold, locked.
constexpr const char* kCalendarBoxes[] = {"txtPeriodCount", "txtStartYear", "txtStartPeriod",
                                          "txtCurYear", "txtCurPeriod"};

constexpr long kGrey = 0x8000000F;  // the system's button face

}  // namespace

void AddCalendar(com::Form& form) {
  for (const char* name : kCalendarBoxes) {
    auto* box = form.Add<com::TextBox>(name);
    box->set_locked(true);
    box->set_back_color(kGrey);
    ui::Font bold = box->font();
    bold.bold = true;
    box->set_font(bold);
  }
  auto* by_month = form.Add<com::CheckBox>("chkPeriodByMonth");
  by_month->set_text("自然年度会计期间");
  by_month->set_enabled(false);
  auto* pp = form.Add<com::Grid>("pp");
  // Row 0 is the header row: column 1 is headed "期间" and column 2 "开始日期".
  pp->set_max_cols(2);
  pp->set_cell(1, 0, "期间");
  pp->set_cell(2, 0, "开始日期");
  pp->set_locked(true);
}

}  // namespace ledger
