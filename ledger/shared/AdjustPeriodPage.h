#pragma once
// What the system-parameters dialog asks of its adjusting-period tab. Only the full build has
// one (full/frmSystemProfilesAdjust); the dialog reaches it through its Edition.
#include <string>

namespace ledger {

// The dialog's tab of the adjusting periods, among the tabs of "Stab".
constexpr int kAdjustPeriodTab = 4;

class AdjustPeriodPage {
 public:
  virtual ~AdjustPeriodPage() = default;

  // Adds and places the grid and wires the option, the grid and the pop-up menu.
  virtual void Build() = 0;
  // Part of the profile load: the option's state and tool tip, tab 4, the may-answers.
  virtual void LoadOption(const std::string& connection) = 0;
  virtual void LoadRights(const std::string& connection) = 0;
  // LoadAdjustPeriods: the definitions, at the dialog's first activation.
  virtual void LoadAdjustPeriods() = 0;
  // CheckAdjustPeriodNames: true, or false and the first definition row without a name.
  virtual bool CheckAdjustPeriodNames(int& row) const = 0;
  virtual void ShowMissingName(int row) = 0;
  // SaveAdjustPeriods, the save's last step; errors propagate into the save.
  virtual void SaveAdjustPeriods(const std::string& connection) = 0;
  // The dialog is closing: a switch the save did not keep is put back on the server.
  virtual void Closing() = 0;
  // lblAdjustPeriodAlert: shown while tab 4 is current and a name is missing.
  virtual void RefreshAlert() = 0;
};

}  // namespace ledger
