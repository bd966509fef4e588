#pragma once
// The system-parameters dialog: the controls bound to the system profile, its load on first
// activation, change tracking, and the save under the function lock.
#include "com/forms/form.h"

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

  void LoadProfiles();
  // Answers whether everything was saved; a failure has been reported to the user.
  bool SaveProfiles();

 private:
  void BuildControls();
  void BoundControlsEditable(bool editable);
  void Form_Load();
  void Form_Activate();
  void Form_QueryUnload(int& cancel);
  void btnOK_Click();
  // Runs a handler under the error-reporting convention: a failure is shown, the dialog stays.
  template <class F>
  void Trapped(F&& handler);

  bool loading_ = false;
  bool changed_ = false;
  bool first_activation_pending_ = false;
  bool settlement_centre_ = false;
  bool institution_ = false;
  bool administrator_ = false;
};

}  // namespace ledger
