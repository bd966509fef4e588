/*
 * Lays out the system-parameters dialog in twips. Each Place function uses Placer objects that
 * walk down one holder, putting named controls side by side in rows or one per row in columns, and
 * recording each control's holder and tab. PlaceControls positions the form-level controls first
 * and then fills each tab. Frames and the nested tab control are placed with PlaceFrameOrTab
 * before the controls inside them. Names the form has no control for are skipped.
 */
#include "frmSystemProfilesPlacement.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "frmSystemProfiles.h"

namespace ledger {
namespace {

constexpr int kGap = 60;          // between controls of a row
constexpr int kRowHeight = 300;   // a box, a check box, an option
constexpr int kBoxRow = 420;      // rows of labelled boxes
constexpr int kCheckRow = 345;    // rows of check boxes and options
constexpr int kFrameTop = 330;    // the first row inside a frame, below its caption

// Places controls row by row inside one holder: a frame, a tab of a tab control, or the form.
class Placer {
 public:
  // tab is the index within a tab-control holder, or -1 for a frame or the form. left and top give
  // the start of the first row, relative to the holder.
  Placer(frmSystemProfiles& form, std::string holder, int tab, int left, int top)
      : form_(form), holder_(std::move(holder)), tab_(tab), left_(left), y_(top) {}

  // Controls side by side, each with its width; the next row starts step twips lower.
  Placer& Row(std::initializer_list<std::pair<const char*, int>> items, int step = kBoxRow) {
    // Example: Row({{"lblCyNumber", 1740}, {"txtCyNumber", 900}}) from left 240 puts the label at
    // x 240 and the box at 240 + 1740 + 60 = 2040, then moves y down 420.
    int x = left_;
    for (auto [name, width] : items) {
      Place(name, {x, y_, width, kRowHeight});
      x += width + kGap;
    }
    y_ += step;
    return *this;
  }
  // One control per row, all as wide.
  Placer& Column(std::initializer_list<const char*> names, int width, int step = kCheckRow) {
    for (const char* name : names) {
      Place(name, {left_, y_, width, kRowHeight});
      // With the default step of 345, three options starting at kFrameTop land at y 330, 675 and
      // 1020.
      y_ += step;
    }
    return *this;
  }
  Placer& Skip(int twips) {
    y_ += twips;
    return *this;
  }
  void Place(const char* name, ui::Rect rect) const {
    com::Control* c = form_.Find(name);
    // A missing name is skipped, but Row still advances x by its width, so the controls after it
    // keep their places.
    if (!c) return;
    c->set_holder(holder_, tab_);
    c->set_rect(rect);
  }

 private:
  frmSystemProfiles& form_;
  std::string holder_;
  int tab_;
  int left_, y_;
};

void PlaceFrameOrTab(frmSystemProfiles& form, const char* name, const char* holder, int tab, ui::Rect rect) {
  // The placer's own origin plays no part here: rect is used as given, relative to the holder.
  Placer(form, holder, tab, 0, 0).Place(name, rect);
}

void PlaceSystemTab(frmSystemProfiles& form) {
  Placer(form, "Stab", 0, 360, 480)
      .Row({{"LbCompany", 1500}, {"txtCompanyName", 7200}}, 540)
      .Row({{"lblCompanyAddress", 1500}, {"txtCompanyAddress", 7200}}, 540)
      .Row({{"lblCompanyPhone", 1500}, {"txtCompanyPhone", 7200}}, 540);
}

void PlaceBasicInformation(frmSystemProfiles& form) {
  Placer(form, "stabGl", 0, 240, 240)
      .Row({{"lblCyNumber", 1740}, {"txtCyNumber", 900}, {"lblCyName", 720}, {"txtCyName", 2400}})
      .Row({{"LBEarn", 1740}, {"txtEarnAcct", 2400}, {"btnEarnAcct", 330}})
      .Row({{"lblEarnAssign", 1740}, {"txtEarnAssignAcct", 2400}, {"btnEarnAssignAcct", 330}})
      .Row({{"lblQtyDefNum", 1740}, {"IntQtyDefNum", 900}});
  // The check-box columns start at 2040, below the four rows above, which end at 240 + 4 × 420 =
  // 1920.
  Placer(form, "stabGl", 0, 240, 2040)
      .Column({"chkClosePnl", "chkTransCheckStart", "ChkTransNo", "chkEndBalDCByAcct", "chkViewFullAcctName",
               "ChkLdgViewItemNumber", "ChkVchViewItemFullName"},
              4140);
  Placer(form, "stabGl", 0, 4440, 2040)
      .Column({"chkMcldgProfitBal", "chkQtySubShowModel", "ChkSubLdgViewPrevExp", "chkMcldgCostBal",
               "chkForbidUnclose", "ChkItemBalDcSet", "chkAdjustPeriodCheckStart"},
              4800);
}

void PlaceVouchers(frmSystemProfiles& form) {
  Placer(form, "stabGl", 1, 240, 180)
      .Column({"ChkVchSameCurrency", "chkCheckBeforePost", "chkCashBeforePost", "chkApproveBeforePost",
               "chkExpEachEnt", "ChkVchlistViewItem", "ChkCashFlowPrf", "ChkCashFlowItem", "ChkGyVchEditStop",
               "ChkCashBankZeroWarn", "chkContactRed", "chkSettle", "ChkVchNoViewItemClasslName",
               "ChkAcctFront"},
              4020);
  PlaceFrameOrTab(form, "fraVchCheck", "stabGl", 1, {4440, 120, 4680, 1080});
  // Controls inside a frame use tab -1 and coordinates relative to the frame, starting below its
  // caption.
  Placer(form, "fraVchCheck", -1, 240, kFrameTop).Column({"ChkStopAllCheck", "ChkUseVchCheck"}, 4200);
  PlaceFrameOrTab(form, "fraVchDate", "stabGl", 1, {4440, 1320, 4680, 1560});
  Placer(form, "fraVchDate", -1, 240, kFrameTop)
      .Row({{"lblEndVoucherDate", 1860}, {"IntEndVoucherDate", 720}, {"lblEndVoucherDay", 360}})
      .Row({{"lblVchInPutEndDate", 1860}, {"intVchInPutEndDate", 720}, {"lblVchInPutEndDay", 360}})
      .Row({{"lblVchInPutMothDiff", 1860}, {"intVchInPutMothDiff", 720}});
  PlaceFrameOrTab(form, "fraVchNumber", "stabGl", 1, {4440, 3000, 4680, 2160});
  Placer(form, "fraVchNumber", -1, 240, kFrameTop)
      .Column({"chkSysNum", "chkNewVchCheckNumber", "chkNewVchUseNumber", "ChkVchNumberSortByPeriod",
               "chkVchGroupByYear"},
              4200);
}

void PlaceBudget(frmSystemProfiles& form) {
  Placer(form, "stabGl", 2, 240, 240).Column({"ChkAcctBalView"}, 4500);
  PlaceFrameOrTab(form, "fraBudget", "stabGl", 2, {240, 720, 8820, 3360});
  // These three frames sit inside fraBudget, so their rectangles are relative to it.
  PlaceFrameOrTab(form, "fraBud", "fraBudget", -1, {240, 360, 2640, 1500});
  Placer(form, "fraBud", -1, 240, kFrameTop).Column({"OptBud(0)", "OptBud(1)", "OptBud(2)"}, 2160);
  PlaceFrameOrTab(form, "fraYtdBud", "fraBudget", -1, {3000, 360, 2760, 2820});
  Placer(form, "fraYtdBud", -1, 240, kFrameTop)
      .Column({"OptYtd(0)", "OptYtd(1)"}, 2400)
      .Skip(120)
      .Column({"OptYtdBud(0)", "OptYtdBud(1)", "OptYtdBud(2)"}, 2400);
  PlaceFrameOrTab(form, "fraSignBud", "fraBudget", -1, {5880, 360, 2700, 1500});
  Placer(form, "fraSignBud", -1, 240, kFrameTop)
      .Column({"OptSignBud(0)", "OptSignBud(1)", "OptSignBud(2)"}, 2220);
}

void PlaceInterCompany(frmSystemProfiles& form) {
  // The load sets ChkUseCussent's width by language.
  Placer(form, "stabGl", 3, 240, 240).Column({"ChkUseCussent"}, 3675);
  PlaceFrameOrTab(form, "fraSendType", "stabGl", 3, {240, 720, 4500, 1500});
  Placer(form, "fraSendType", -1, 240, kFrameTop).Column({"OptByDebit", "OptByCredit", "OptByall"}, 3900);
  Placer(form, "stabGl", 3, 240, 2400).Column({"ChkNotCloseOff"}, 5400);
}

void PlaceCalendar(frmSystemProfiles& form) {
  Placer(form, "Stab", 2, 360, 480)
      .Row({{"lblPeriodCount", 1620}, {"txtPeriodCount", 1200}})
      .Row({{"chkPeriodByMonth", 2880}})
      .Row({{"lblStartYear", 1620}, {"txtStartYear", 1200}})
      .Row({{"lblStartPeriod", 1620}, {"txtStartPeriod", 1200}})
      .Row({{"lblCurYear", 1620}, {"txtCurYear", 1200}})
      .Row({{"lblCurPeriod", 1620}, {"txtCurPeriod", 1200}});
  // pp goes beside the rows: x 3720 is past their right edge at 360 + 1620 + 60 + 1200 = 3240.
  Placer(form, "Stab", 2, 0, 0).Place("pp", {3720, 480, 5400, 5520});
}

}  // namespace

void PlaceControls(frmSystemProfiles& form) {
  // Form-level controls use holder "" and tab -1.
  Placer(form, "", -1, 0, 0).Place("Stab", {120, 120, 9690, 6900});
  Placer(form, "", -1, 0, 0).Place("lblAdjustPeriodAlert", {120, 7260, 4800, 300});
  // The buttons land at x 5340, 6780 (5340 + 1380 + 60) and 8220.
  Placer(form, "", -1, 5340, 7200).Row({{"btnOK", 1380}, {"btnSave", 1380}, {"btnClose", 1380}});
  PlaceSystemTab(form);
  // stabGl is placed as a control on tab 1 of Stab before its own tabs are filled.
  PlaceFrameOrTab(form, "stabGl", "Stab", 1, {120, 120, 9360, 6240});
  PlaceBasicInformation(form);
  PlaceVouchers(form);
  PlaceBudget(form);
  PlaceInterCompany(form);
  PlaceCalendar(form);
}

}  // namespace ledger
