#pragma once
// The component's one public class: SystemSetting opens the system-parameters dialog,
// AdjustPeriodOpen the adjusting-period dialog. It keeps no state between calls.
#include <atomic>

#include "com/dispatch.h"

namespace ledger {

extern const com::Guid CLSID_SystemSetting;
extern const com::Guid IID__SystemSetting;
// The older build's interface: a client compiled against it still reaches this class.
extern const com::Guid IID_SystemSetting___v0;
extern const com::Guid LIBID_LedgerParamLib;

inline constexpr com::DISPID DISPID_SystemSetting = 0x60030000;
inline constexpr com::DISPID DISPID_AdjustPeriodOpen = 0x60030001;

class SystemSetting final : public com::Dispatch {
 public:
  SystemSetting();
  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override;
  com::DISPID GetIDOfName(std::string_view name) override;
  com::Variant Invoke(com::DISPID id, std::uint16_t kind, com::Args& args) override;
  std::string TypeName() const override { return "SystemSetting"; }

  // Objects alive in this library; it may unload when none is.
  static int LiveObjects() { return live_.load(); }

 private:
  ~SystemSetting() override;
  void ShowSystemSetting();
  void AdjustPeriodOpen();
  static std::atomic<int> live_;
};

}  // namespace ledger
