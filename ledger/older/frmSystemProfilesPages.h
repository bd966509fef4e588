#pragma once
// The older build's part of the system-parameters dialog: tabs 系统, 总账 (one page), 会计期间,
// 业务 and 利息, the interest method with its date, the bank link's address checks and the
// settlement centre's account boxes.
#include <memory>
#include <set>
#include <string>

#include "SettlementAccounts.h"
#include "SystemProfilesPages.h"

namespace com {
class TextBox;
}

namespace ledger {

class frmSystemProfiles;

class OlderPages final : public SystemProfilesPages {
 public:
  explicit OlderPages(frmSystemProfiles& form);

  void AddTabs() override;
  void Build() override;
  void Place() override;
  void Loading(bool settlement_centre) override;
  void Institution(bool institution) override;
  void Loaded(bool administrator, bool institution, bool settlement_centre) override;
  bool CheckBeforeSave(bool settlement_centre) override;

 private:
  // The IP or port box's messages, each in the information box titled "系统提示"; after any,
  // the business tab and the focus back in the box. False when the box was refused.
  bool CheckAddress(com::TextBox& box);
  void InterestMethod(bool one_year);

  frmSystemProfiles& form_;
  SettlementAccounts accounts_;
  // Address boxes the user typed into since the load: the save checks them again.
  std::set<std::string> typed_;
};

std::unique_ptr<SystemProfilesPages> MakeOlderPages(frmSystemProfiles& form);

}  // namespace ledger
