// The security object and the initial-balance object.
#include "com/error.h"
#include "objects.h"
#include "suite.h"

namespace suite {
namespace {

// Answers permission and initial-balance questions from Suite state the host sets up. AccessCheck
// grants only when every bit of its fourth argument is set in Suite::rights: with rights
// 0x0000000F a request of 0x5 passes and 0x11 fails, and a request of 0 always passes.
// InitializeBalance uses up one queued answer per SetInitTransCheck call, front first.
class SecurityInfo final : public com::AutoObject {
 public:
  SecurityInfo() : AutoObject("SecurityInfo") {
    DefineMethod("IsAdministrator",
                 [](com::Args&) { return com::Variant(Suite::Get().administrator); });
    DefineMethod("AccessCheck", [](com::Args& a) {
      std::uint32_t right = static_cast<std::uint32_t>(a[3].ToLong());
      return com::Variant((Suite::Get().rights & right) == right);
    });
  }

 private:
  ~SecurityInfo() override = default;
};

// Answers as the host queued; with nothing queued it accepts.
class InitializeBalance final : public com::AutoObject {
 public:
  InitializeBalance() : AutoObject("InitializeBalance") {
    DefineMethod("SetInitTransCheck", [](com::Args& a) {
      Suite& s = Suite::Get();
      com::Variant dict = a[1];
      s.Trace("SetInitTransCheck", {com::Call(dict, "GetValue", "OldFlag", com::Variant()),
                                    com::Call(dict, "GetValue", "NewFlag", com::Variant())});
      InitBalanceAnswer answer;
      if (!s.init_balance_answers.empty()) {
        answer = s.init_balance_answers.front();
        s.init_balance_answers.pop_front();
      }
      // The answer has already been popped, so an answer that raises is used up like any other.
      if (!answer.error.empty())
        throw com::ComError(5, answer.error, "HXSGLInitBal.InitializeBalance");
      // SuccessFlag is written into the caller's dictionary only on refusal.
      if (!answer.accept) com::Call(dict, "SetValue", "SuccessFlag", answer.success_flag);
      return com::Variant(answer.accept);
    });
  }

 private:
  ~InitializeBalance() override = default;
};

}  // namespace

com::Ptr<com::Dispatch> MakeSecurityInfo() { return com::MakePtr<SecurityInfo>(); }
com::Ptr<com::Dispatch> MakeInitializeBalance() { return com::MakePtr<InitializeBalance>(); }

}  // namespace suite
