#pragma once
// The system-parameters dialog: the controls bound to the system profile, its load on first
// activation, change tracking, the rules between its options, the account checks and look-ups,
// and the save under the function lock.
#include <memory>
#include <set>
#include <string>

#include "AdjustPeriodPage.h"
#include "SystemProfilesPages.h"
#include "com/forms/form.h"
#include "com/variant.h"

namespace com {
class TextBox;
}

namespace ledger {

class frmSystemProfiles : public com::Form {
 public:
  frmSystemProfiles();

  // While loading a change does not count; otherwise btnSave follows the flag.
  void MarkChanged(bool flag);
  bool changed() const { return changed_; }
  bool settlement_centre() const { return settlement_centre_; }
  bool institution() const { return institution_; }
  bool administrator() const { return administrator_; }
  // Whether the user picked a date in this date picker since the load.
  bool Picked(const std::string& picker) const { return picked_.count(picker) > 0; }

  void LoadProfiles();
  // Answers whether everything was saved; a failure has been reported to the user.
  bool SaveProfiles();
  // The profit-account and distribution-account checks; the build says whether each does
  // nothing and answers true unless its box changed since it last ran.
  bool CheckEarnAccount();
  bool CheckEarnAssignAccount();

 private:
  void BuildControls();
  void WireRules();
  void BoundControlsEditable(bool editable);
  void LoadCaptions();
  void LoadCalendar(const com::Variant& reader);
  void Form_Load();
  void Form_Activate();
  void Form_QueryUnload(int& cancel);
  void btnSave_Click();
  void btnOK_Click();
  // Answers whether every adjusting period has its name; otherwise says which does not.
  bool AdjustPeriodNamesComplete();
  bool CheckAccountBox(bool profit);
  // Fails an account check: the general-ledger tab, the message, the focus back in the box.
  bool RefuseAccount(com::TextBox& box, const std::string& message);
  void LookUpAccount(bool profit);

  bool loading_ = false;
  bool changed_ = false;
  bool first_activation_pending_ = false;
  bool settlement_centre_ = false;
  bool institution_ = false;
  bool administrator_ = false;
  bool earn_changed_ = false;
  bool earn_assign_changed_ = false;
  std::set<std::string> picked_;
  std::unique_ptr<SystemProfilesPages> pages_;  // this build's tabs, layout and their rules
  std::unique_ptr<AdjustPeriodPage> adjust_;    // null: this build has no adjusting periods
};

}  // namespace ledger
