#include "run/modal_dialog.h"

#include "module/infra.h"
#include "run/errors.h"
#include "run/modal_loop_recurse_control.h"

namespace finger {
namespace {

FacePtr<Mt::CurrentThreadService> CurrentThreadService() {
  return infra::CreateObject<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl",
                                                       L"IID_Mt::CurrentThread");
}

// Leaves the modal level and forgets the window however the platform's run ends.
class ModalLevel {
 public:
  ModalLevel(Mt::CurrentThreadService& thread, int** depth) : thread_(thread), depth_(depth) {
    *depth_ = ModalLoopRecurseControl::Enter(thread_);
  }
  ~ModalLevel() {
    ModalLoopRecurseControl::Leave(thread_);
    *depth_ = nullptr;
  }
  ModalLevel(const ModalLevel&) = delete;
  ModalLevel& operator=(const ModalLevel&) = delete;

 private:
  Mt::CurrentThreadService& thread_;
  int** depth_;
};

}  // namespace

ModalDialog::ModalDialog()
    : logoffMessage_(win32::RegisterWindowMessage("VSHome::LogoffMessage")) {}

ModalDialog::~ModalDialog() = default;

win32::INT_PTR ModalDialog::DoModal(win32::HWND parent) {
  threadService_ = CurrentThreadService();
  thread_ = threadService_->GetCurrentThread();
  interrupter_ = FacePtr<ModalWindowInterrupter>(ModalWindowInterrupter::New());
  // Held until DoModal returns, whichever way.
  FacePtr<BaseFace> registration = threadService_->RegisterInterrupter(interrupter_.get());
  PrepareModal(parent);
  pendingError_.Clear();
  win32::INT_PTR result = 0;
  try {
    ModalLevel level(*threadService_.get(), &depth_);
    result = RunPlatformModal();
  } catch (...) {
    // Something that escaped the platform's loop rather than passing the wrapper.
    AfterRun();
    throw;
  }
  AfterRun();
  if (pendingError_.HasLayers()) throw Error(std::exchange(pendingError_, Error()));
  return result;
}

void ModalDialog::AfterRun() {
  SetWindow(0);
  ForgetModal();
  threadService_->ClearInterruption();
}

void ModalDialog::SetWindow(win32::HWND window) {
  if (interrupter_) interrupter_->SetWindow(window);
}

void ModalDialog::DestroyWindowOnce(win32::HWND window) {
  closing_ = true;
  SetWindow(0);
  win32::DestroyWindow(window);
  closing_ = false;
}

win32::LRESULT ModalDialog::WrapMessage(win32::HWND window, win32::UINT message,
                                        const std::function<win32::LRESULT()>& handle) {
  FacePtr<ModalLoopRecurseControl::Tls> tls = ModalLoopRecurseControl::Find(*threadService_.get());
  bool counted = tls && !tls->Counters().empty();
  if (counted) ++tls->Counters().back();
  Error local;
  win32::LRESULT result = 1;
  try {
    result = handle();
    if (thread_->IsInterrupted()) local = Error(kModalRunInterrupted, L"");
  } catch (...) {
    // Whatever a handler raised ends the run as its error; the count above is restored below.
    local = CurrentExceptionAsError(L"optdesk");
    result = 1;
  }
  if (counted) --tls->Counters().back();
  // Only the outermost level of this run records an error, so the window outlives its own nested
  // handlers. An interruption seen inside one is not lost: the thread stays interrupted until
  // DoModal ends, so the next outermost message records it.
  if (local.HasLayers() && !pendingError_.HasLayers() && (depth_ == nullptr || *depth_ == 0)) {
    pendingError_ = std::move(local);
  }
  if (pendingError_.HasLayers()) {
    if (closing_) return result;
    DestroyWindowOnce(window);
  }
  if (!closing_ && message == logoffMessage_) DestroyWindowOnce(window);
  return result;
}

}  // namespace finger
