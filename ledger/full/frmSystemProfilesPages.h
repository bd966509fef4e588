#pragma once
// The full build's part of the system-parameters dialog: the general-ledger tab with its four
// sub-tabs, the settlement-centre tab and their language-dependent widths.
#include <memory>

#include "SystemProfilesPages.h"
#include "frmSystemProfilesSettlement.h"

namespace ledger {

class frmSystemProfiles;

class FullPages final : public SystemProfilesPages {
 public:
  explicit FullPages(frmSystemProfiles& form);

  void AddTabs() override;
  void Build() override;
  void Place() override;
  void Loading(bool settlement_centre) override;
  void Institution(bool institution) override;
  void Loaded(bool administrator, bool institution, bool settlement_centre) override;
  bool CheckBeforeSave(bool settlement_centre) override;

 private:
  frmSystemProfiles& form_;
  SettlementCentreTab settlement_;
};

std::unique_ptr<SystemProfilesPages> MakeFullPages(frmSystemProfiles& form);

}  // namespace ledger
