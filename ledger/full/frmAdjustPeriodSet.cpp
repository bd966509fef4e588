/*
 * Lets the user open or close each adjusting period of every year in the account set, and stores
 * all the choices in one call. The constructor builds the controls and routes most events through
 * Trapped. Form_Load checks the change right, and every activation rebuilds the year tree from the
 * GL start year and current year. A year's grid is always read from the server first (LoadYear),
 * and that year's choices from pending_ are then laid over it (ApplyPending), so choices survive
 * moving between years. modified_ tracks unsaved changes and drives the save question on OK and on
 * unload.
 */
#include "frmAdjustPeriodSet.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "FormPlacement.h"
#include "MMTS.h"
#include "MParse.h"
#include "Publics.h"
#include "Strings.h"
#include "SysObjects.h"
#include "Text.h"
#include "WaitCursor.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/buttons.h"
#include "com/forms/grid.h"
#include "com/forms/image_list.h"
#include "com/forms/tree_view.h"
#include "com/msgbox.h"

namespace ledger {

using Publics::Trapped;

namespace {

// Grid column indexes; row 0 holds the headers and period rows start at 1.
constexpr int kColStatus = 1, kColNumber = 2, kColName = 3;
// The right to change adjusting-period statuses.
constexpr int kChangeRight = 0x400000;

// The years on the left, the year's periods on the right, the buttons along the bottom.
using K = Placement::Kind;
// Each entry names a control and its container (empty for the form), then its left, top, width and
// height in twips; for example, trvYear sits at 120, 330 inside fraYear.
constexpr Placement kPlacement[] = {
    {K::Bound, "fraYear", nullptr, "", 120, 120, 2160, 4920},
    {K::Bound, "trvYear", nullptr, "fraYear", 120, 330, 1920, 4470},
    {K::Bound, "fraPeriod", nullptr, "", 2400, 120, 5565, 4920},
    {K::Bound, "vsPeriod", nullptr, "fraPeriod", 120, 330, 5325, 4470},
    {K::Bound, "cmdOpenAll", nullptr, "", 120, 5220, 1215, 375},
    {K::Bound, "cmdCloseAll", nullptr, "", 1440, 5220, 1215, 375},
    {K::Bound, "cmdOK", nullptr, "", 5520, 5220, 1215, 375},
    {K::Bound, "cmdCancel", nullptr, "", 6780, 5220, 1215, 375},
};

// A stored number too large for an int is the runtime's overflow (6), trapped like any error.
int Number(const com::Variant& v) { return v.IsNull() ? 0 : com::FixLong(com::Val(v)); }

// The grid shows these translated texts and pending_ stores them. Statuses are told apart by
// comparing cell text with them, so each call must return the same text for the whole life of the
// dialog.
std::string Opened() { return MMTS::ResText("打开"); }
std::string Closed() { return MMTS::ResText("关闭"); }

}  // namespace

frmAdjustPeriodSet::frmAdjustPeriodSet() : Form("frmAdjustPeriodSet") {
  set_title("调整期间管理");
  set_rect({0, 0, 8085, 5850});
  set_centered(true);
  Add<com::Frame>("fraYear")->set_text("选择年份");
  Add<com::Frame>("fraPeriod")->set_text("调整期间");
  auto* images = Add<com::ImageList>("imgLst");
  images->Add("Closed");
  images->Add("Open");
  auto* tree = Add<com::TreeView>("trvYear");
  tree->set_image_list(images);
  tree->set_indentation(420);
  // Switching years discards the grid's content: the year is read again from the server, and its
  // pending choices are then put back.
  tree->on_node_click = [this](const std::string&) {
    Trapped([this] {
      LoadYear(SelectedYear());
      ApplyPending(SelectedYear());
    });
  };
  auto* g = Add<com::Grid>("vsPeriod");
  g->set_max_cols(3);
  g->set_cell(kColStatus, 0, "状态");
  g->set_cell(kColNumber, 0, "调整期间");
  g->set_cell(kColName, 0, "说明");
  // The whole grid is locked here. LoadYear unlocks only each row's status cell and gives it a
  // list of the two texts, so statuses are the only thing that can be edited.
  g->set_locked(true);
  g->on_cell_change = [this](int col, int row) { Trapped([&] { StatusChanged(col, row); }); };
  for (auto [name, caption] :
       {std::pair{"cmdOpenAll", "全部打开"}, std::pair{"cmdCloseAll", "全部关闭"},
        std::pair{"cmdOK", "确定"}, std::pair{"cmdCancel", "取消"}})
    Add<com::CommandButton>(name)->set_text(caption);
  Get<com::CommandButton>("cmdOK").set_default(true);
  Get<com::CommandButton>("cmdCancel").set_cancel(true);
  Get<com::Control>("cmdOpenAll").on_click = [this] { Trapped([this] { cmdOpenAll_Click(); }); };
  Get<com::Control>("cmdCloseAll").on_click = [this] { Trapped([this] { cmdCloseAll_Click(); }); };
  Get<com::Control>("cmdOK").on_click = [this] { Trapped([this] { cmdOK_Click(); }); };
  Get<com::Control>("cmdCancel").on_click = [this] { Unload(); };
  Place(*this, kPlacement);
  // Form_Load traps each of its own steps, so it is not wrapped here. BuildYears runs on every
  // activation, not only the first, and rebuilds the tree each time.
  on_load = [this] { Form_Load(); };
  on_activate = [this] { Trapped([this] { BuildYears(); }); };
  on_query_unload = [this](int& cancel, int) { Form_QueryUnload(cancel); };
}

com::Grid& frmAdjustPeriodSet::grid() const { return Get<com::Grid>("vsPeriod"); }

int frmAdjustPeriodSet::SelectedYear() const {
  const std::string& key = Get<com::TreeView>("trvYear").selected();
  return key.empty() ? 0 : Number(com::Variant(key));
}

// Each step stands on its own: a failing one leaves the dialog as the steps before made it.
void frmAdjustPeriodSet::Form_Load() {
  // If the access check throws, may_change_ keeps its false default, and the last step then
  // disables the editing controls.
  com::Trap([this] {
    com::Variant security = com::CreateObject(Strings::kSecurityInfo);
    may_change_ =
        com::Call(security, "AccessCheck", MParse::GetPropsString(), 31, 0, kChangeRight, false)
            .ToBool();
  });
  com::Trap([this] { MMTS::SetFormFont(*this); });
  com::Trap([this] {
    set_title(MMTS::ResText(title()));
    for (const auto& c : controls())
      if (!c->text().empty()) c->set_text(MMTS::ResText(c->text()));
    com::Grid& g = grid();
    const std::string language = Upper(MParse::GetPropValue("Language"));
    g.set_col_width(kColStatus, 7.5);
    g.set_col_width(kColNumber, language == "CHS" || language == "CHT" ? 7.0 : 13.0);
    g.set_col_width(kColName, 35.0);
    for (int col = kColStatus; col <= kColName; ++col)
      g.set_cell(col, 0, MMTS::ResText(g.cell(col, 0)));
  });
  com::Trap([this] {
    for (const char* name : {"cmdOpenAll", "cmdCloseAll", "vsPeriod"})
      Get<com::Control>(name).set_enabled(may_change_);
  });
}

void frmAdjustPeriodSet::BuildYears() {
  WaitCursor wait;
  com::Variant reader = SysObjects::GetSystemProfileObject();
  // The cached reader may predate a year-end closing of this session.
  com::Call(reader, "Refresh");
  // Both years default to 0 when the profile lacks them. For example, start 2019 and current 2021
  // give the nodes 2019, 2020 and 2021, with 2019 selected and loaded.
  const int start = Number(com::Call(reader, "GetSystemProfile", "GL", "StartYear", "0"));
  const int current = Number(com::Call(reader, "GetSystemProfile", "GL", "CurrentYear", "0"));
  auto& tree = Get<com::TreeView>("trvYear");
  tree.Clear();
  // A missing or later start year gives no years rather than year 0 or a negative count.
  if (start <= 0 || start > current) return;
  for (int year = start; year <= current; ++year)
    tree.Add("", std::to_string(year), std::to_string(year), "Closed", "Open");
  tree.Select(std::to_string(start));
  LoadYear(start);
}

void frmAdjustPeriodSet::LoadYear(int year) {
  WaitCursor wait;
  com::Grid& g = grid();
  // The grid is emptied first, so an empty or missing recordset leaves no rows from the year shown
  // before.
  g.set_max_rows(0);
  com::Variant info = com::CreateObject(Strings::kAdjustPeriodInfo);
  com::Variant rs = com::Call(info, "GetPeriodEntryRs", MParse::GetPropsString(), year);
  if (!rs.IsObject() || rs.IsNothing()) return;
  int row = 0;
  for (; !com::Get(rs, "EOF").ToBool(); com::Call(rs, "MoveNext")) {
    g.set_max_rows(++row);
    g.set_cell_list(kColStatus, row, {Opened(), Closed()});
    g.set_cell_locked(kColStatus, row, false);
    // Only FOpenStatus 1 shows as opened; 0, null (read as 0) and any other value show as closed.
    g.set_cell(kColStatus, row,
               Number(com::Get(rs, "Collect", "FOpenStatus")) == 1 ? Opened() : Closed());
    g.set_cell(kColNumber, row, std::to_string(Number(com::Get(rs, "Collect", "FNumber"))));
    com::Variant name = com::Get(rs, "Collect", "FName");
    g.set_cell(kColName, row,
               MMTS::ResTextFmt("%1年%2", {year, name.IsNull() ? std::string() : name.ToString()}));
  }
}

void frmAdjustPeriodSet::ApplyPending(int year) {
  com::Grid& g = grid();
  // Rows are matched by period number, not by position: a pending_ entry for {2020, 14} changes
  // the row whose number cell reads 14 while 2020 is shown. An empty pending text is skipped.
  for (int row = 1; row <= g.max_rows(); ++row) {
    auto it = pending_.find({year, Number(com::Variant(g.cell(kColNumber, row)))});
    if (it != pending_.end() && !it->second.empty()) g.set_cell(kColStatus, row, it->second);
  }
}

bool frmAdjustPeriodSet::HasUnposted(int row) {
  com::Grid& g = grid();
  // An opened row never blocks and is not sent to the server; only a row that shows another status
  // and has a number is checked. The server is asked about SelectedYear, so the grid must be
  // showing the selected year.
  if (g.cell(kColStatus, row) == Opened() || g.cell(kColNumber, row).empty()) return false;
  com::Variant info = com::CreateObject(Strings::kAdjustPeriodInfo);
  return com::Call(info, "CheckHaveUnPost", MParse::GetPropsString(), SelectedYear(),
                   Number(com::Variant(g.cell(kColNumber, row))))
      .ToBool();
}

void frmAdjustPeriodSet::StatusChanged(int col, int row) {
  if (col != kColStatus) return;
  com::Grid& g = grid();
  // A row set to anything other than opened is checked for unposted vouchers. If it has any, the
  // message is shown, the cell goes back to opened, and nothing is recorded.
  if (g.cell(kColStatus, row) != Opened() && HasUnposted(row)) {
    Publics::ShowMessage(MMTS::ResText("此调整期间存在未过账凭证，不允许关闭！"));
    g.set_cell(kColStatus, row, Opened());
    return;
  }
  pending_[{SelectedYear(), Number(com::Variant(g.cell(kColNumber, row)))}] =
      g.cell(kColStatus, row);
  modified_ = true;
}

bool frmAdjustPeriodSet::SetStatus(int year, int row, const std::string& status) {
  com::Grid& g = grid();
  // The pending entry is written even when the text did not change; the return value lets a caller
  // set modified_ only for real changes.
  const bool changed = g.cell(kColStatus, row) != status;
  g.set_cell(kColStatus, row, status);
  pending_[{year, Number(com::Variant(g.cell(kColNumber, row)))}] = status;
  return changed;
}

void frmAdjustPeriodSet::cmdOpenAll_Click() {
  const int year = SelectedYear();
  if (year == 0) return;
  for (int row = 1; row <= grid().max_rows(); ++row)
    if (SetStatus(year, row, Opened())) modified_ = true;
}

void frmAdjustPeriodSet::cmdCloseAll_Click() {
  const int year = SelectedYear();
  if (year == 0) return;
  com::Grid& g = grid();
  std::string kept;
  for (int row = 1; row <= g.max_rows(); ++row) {
    const std::string before = g.cell(kColStatus, row);
    // Each row is first set to closed, because HasUnposted skips opened rows. A row with unposted
    // vouchers goes back to opened and its number is collected, so periods 13 and 15 yield " 13 ,
    // 15 " for a single message.
    g.set_cell(kColStatus, row, Closed());
    if (HasUnposted(row)) {
      g.set_cell(kColStatus, row, Opened());
      kept += (kept.empty() ? " " : ", ") + g.cell(kColNumber, row) + " ";
    } else {
      SetStatus(year, row, Closed());
      // before is compared instead of SetStatus's result, because the cell already reads closed
      // when SetStatus runs, so that result is always false here.
      if (before != Closed()) modified_ = true;
    }
  }
  if (!kept.empty())
    Publics::ShowMessage(MMTS::ResTextFmt("%1年第%2期存在未过账凭证，不允许关闭！", {year, kept}));
}

bool frmAdjustPeriodSet::SaveStatuses() {
  bool saved = false;
  // com::Trap reports whether the body raised. An error shows the error info and makes the result
  // false; a server reply of false also gives false, but without a message.
  bool failed = com::Trap([&] {
    WaitCursor wait;
    com::Variant rows = com::CreateObject(Strings::kSuiteDictionary);
    int key = 0;
    com::Grid& g = grid();
    auto& tree = Get<com::TreeView>("trvYear");
    // Each year node is loaded and given its pending choices in turn, so the grid serves as the
    // source for every year. A year's rows end at the first row without a number.
    for (auto [node, depth] : tree.Walk()) {
      const int year = Number(com::Variant(node->key));
      LoadYear(year);
      ApplyPending(year);
      for (int row = 1; row <= g.max_rows() && !g.cell(kColNumber, row).empty(); ++row) {
        com::Variant item = com::CreateObject(Strings::kSuiteDictionary);
        com::Call(item, "SetValue", "FYear", year);
        com::Call(item, "SetValue", "FStatus", g.cell(kColStatus, row) == Opened() ? 1 : 0);
        com::Call(item, "SetValue", "FPeriod", Number(com::Variant(g.cell(kColNumber, row))));
        // Item keys keep counting across all years (1, 2, 3, ...), so no year's rows overwrite
        // another year's in the dictionary.
        com::Call(rows, "SetValue", std::to_string(++key), item);
      }
    }
    com::Variant update = com::CreateObject(Strings::kAdjustPeriodUpdate);
    saved = com::Call(update, "UpdateVS", MParse::GetPropsString(), rows).ToBool();
    // What was stored stays pending until it was stored.
    if (saved) modified_ = false;
    // The grid shows the year the tree has selected.
    if (SelectedYear() != 0) {
      LoadYear(SelectedYear());
      ApplyPending(SelectedYear());
    } else {
      g.set_max_rows(0);
    }
  });
  if (failed) Publics::ShowErrorInfo();
  return saved && !failed;
}

void frmAdjustPeriodSet::cmdOK_Click() {
  // A failed save keeps the dialog open. After a successful save modified_ is false, so the unload
  // that follows asks nothing.
  if (modified_ && !SaveStatuses()) return;
  Unload();
}

void frmAdjustPeriodSet::Form_QueryUnload(int& cancel) {
  if (!modified_) return;
  // Yes saves, and keeps the dialog open if saving fails; No discards the changes by clearing
  // modified_; any other answer cancels the unload.
  switch (Publics::AskQuestion(MMTS::ResText("退出前是否保存修改?"))) {
    case com::vbYes:
      if (!SaveStatuses()) cancel = 1;
      break;
    case com::vbNo:
      modified_ = false;
      break;
    default:
      cancel = 1;
  }
}

}  // namespace ledger
