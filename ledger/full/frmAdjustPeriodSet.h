#pragma once
// The adjusting-period status dialog "调整期间管理": a tree of the account set's years, the
// status of each adjusting period of the selected year, opening or closing them all, and the
// pending statuses of every year stored together.
#include <map>
#include <string>
#include <utility>

#include "com/forms/form.h"

namespace com {
class Grid;
}

namespace ledger {

class frmAdjustPeriodSet : public com::Form {
 public:
  frmAdjustPeriodSet();

  bool modified() const { return modified_; }

  void BuildYears();
  // Shows the year's periods; a year without any shows an empty grid.
  void LoadYear(int year);
  // The year's pending statuses replace what the grid shows.
  void ApplyPending(int year);
  bool HasUnposted(int row);
  // Stores the statuses of every year in one call; false when that failed (reported).
  bool SaveStatuses();

 private:
  com::Grid& grid() const;
  // The selected year, 0 when no year is selected.
  int SelectedYear() const;
  void Form_Load();
  void StatusChanged(int col, int row);
  void cmdOpenAll_Click();
  void cmdCloseAll_Click();
  void cmdOK_Click();
  void Form_QueryUnload(int& cancel);
  // Puts a status into the grid and the pending table; true when the grid's text changed.
  bool SetStatus(int year, int row, const std::string& status);

  bool may_change_ = false;
  bool modified_ = false;
  // Pending status texts by (year, period number).
  std::map<std::pair<int, int>, std::string> pending_;
};

}  // namespace ledger
