#pragma once
// Tab 4 "调整期间" of the system-parameters dialog: the option that enables several adjusting
// periods, the definition grid vsAdjustPeriod with its events, its pop-up menu, the name check
// and the definitions' share of the save.
#include <string>

#include "AdjustPeriodPage.h"

namespace com {
class Grid;
}

namespace ledger {

class frmSystemProfiles;

class AdjustPeriodTab final : public AdjustPeriodPage {
 public:
  explicit AdjustPeriodTab(frmSystemProfiles& form) : form_(form) {}
  AdjustPeriodTab(const AdjustPeriodTab&) = delete;
  AdjustPeriodTab& operator=(const AdjustPeriodTab&) = delete;

  void Build() override;
  void LoadOption(const std::string& connection) override;
  void LoadRights(const std::string& connection) override;
  void LoadAdjustPeriods() override;
  bool CheckAdjustPeriodNames(int& row) const override;
  void ShowMissingName(int row) override;
  void SaveAdjustPeriods(const std::string& connection) override;
  void Closing() override;
  void RefreshAlert() override;

 private:
  com::Grid& grid() const;
  int DefinitionRows() const;
  std::string Name(int row) const;
  // True when every definition row has a name, else false and the first row without one.
  bool AllNamed(int& row) const;
  void FocusCell(int row, int col);
  // The number of the row above row, PeriodCount for the first.
  int NextPeriodNumber(int row) const;
  void DeleteAdjustPeriod(bool ask);
  void RemoveLastRow();
  void OptionClick();
  void DblClick(int col, int row);
  void RightClick(int col, int row);
  void TextChanged(int col, int row);
  void LeaveCell(int col, int row, int new_col, int new_row);
  void DeleteMenuClick();
  // Removes an empty last row left for another one, when it was never stored.
  void DropUnstoredEmptyRow(int row, int new_row);

  frmSystemProfiles& form_;
  bool single_set_ = true;  // the account set keeps its adjusting periods here
  bool loaded_ = false;     // the definitions were read
  bool deleting_ = false;
  bool may_add_ = false, may_delete_ = false, may_edit_ = false;
  int period_count_ = 0;
  int stored_rows_ = 0;         // leading rows the server holds
  bool switched_ = false;       // SetAdjustVisible was called
  bool server_switch_ = false;  // what it last told the server
};

}  // namespace ledger
