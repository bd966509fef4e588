// ZRNAVGL.Application: the suite's host application of the general ledger and the settlement
// centre. RefreshSystem reloads what it shows; here the call is only recorded.
#include "objects.h"
#include "suite.h"

namespace suite {
namespace {

class HostApplication final : public com::AutoObject {
 public:
  HostApplication() : AutoObject("Application") {
    DefineMethod("RefreshSystem", [](com::Args& a) {
      Suite::Get().Trace("RefreshSystem", a.values());
      return com::Variant();
    });
  }

 private:
  ~HostApplication() override = default;
};

}  // namespace

com::Ptr<com::Dispatch> MakeHostApplication() { return com::MakePtr<HostApplication>(); }

}  // namespace suite
