/*
 * Builds the elevator's endpoint name, adding the session id when asked, then starts a ComThread
 * and blocks until it signals ready or failure, or ends. Any outcome other than ready leaves the
 * name empty, which is how GetEndpointName reports failure. The thread is kept so the destructor
 * can stop the worker, which then lets go of the elevated server.
 */
#include "elevation/com_elevator_impl.h"

#include <cstdio>

#include "elevation/com_thread.h"
#include "elevation/session_id.h"
#include "module/infra.h"
#include "run/report_error.h"

namespace SystemVista {
namespace {

// Each call makes a separate auto event, so the ready and failed signals stay apart.
FacePtr<Mt::EventBasedBlocker> AutoEvent() {
  return finger::infra::CreateObject<Mt::EventBasedBlocker>(L"CID_Mt::AutoEventBasedBlocker",
                                                            L"IID_Mt::EventBasedBlocker");
}

}  // namespace

std::span<finger::FaceEntry<ComElevatorImpl>> ComElevatorImpl::Faces() {
  static finger::FaceEntry<ComElevatorImpl> faces[] = {
      {L"IID_ComElevator", &finger::AsFace<ComElevatorImpl, ComElevator>},
      {L"IID_BaseFace", &finger::AsFace<ComElevatorImpl, ComElevator>},
  };
  return faces;
}

ComElevatorImpl::ComElevatorImpl(const BaseString& baseName, bool perSession) : name_(baseName) {
  if (perSession) {
    char suffix[16];
    // %08X always gives eight hex digits for a 32-bit value. Session 1 gives "::00000001", the ten
    // characters appended below.
    std::snprintf(suffix, sizeof suffix, "::%08X", static_cast<unsigned>(CurrentSessionId()));
    name_.append(suffix, suffix + 10);
  }
  // Errors from Start are reported rather than thrown, so the object is still constructed.
  try {
    Start();
  } catch (const Error& error) {
    // A name is only worth giving for an endpoint that was opened.
    name_.clear();
    finger::ReportError(error, 0);
  }
}

ComElevatorImpl::~ComElevatorImpl() {
  // Stopping the worker ends its endless wait, so it releases the server.
  if (thread_) thread_->Stop(0);
}

void ComElevatorImpl::Start() {
  FacePtr<Mt::EventBasedBlocker> ready = AutoEvent();
  FacePtr<Mt::EventBasedBlocker> failed = AutoEvent();
  // The worker sets `ready` after the server has opened the endpoint, and `failed` on any
  // exception.
  FacePtr<ComThread> worker(ComThread::New(name_, ready, failed));
  auto threads = finger::infra::CreateObject<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl",
                                                                       L"IID_Mt::CurrentThread");
  thread_ = threads->StartThread(worker.get());
  // This function's reference is dropped once the thread has been handed the worker.
  worker.reset();
  auto waiter = finger::infra::CreateObject<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker",
                                                              L"IID_Mt::MultiBlocker");
  waiter->Add(ready.get());
  waiter->Add(failed.get());
  // A worker that ends without saying either has failed too; waiting on would hang the caller.
  FacePtr<Mt::Blocker> ended = thread_->GetEndBlocker();
  waiter->Add(ended.get());
  // Blocks until at least one of the three blockers has finished.
  waiter->Run();
  std::vector<FacePtr<Mt::Blocker>> finished;
  waiter->GetFinished(&finished);
  // An interruption of this thread ends the wait too, without the server being ready.
  const bool isReady =
      !finished.empty() && finished.front().get() == static_cast<Mt::Blocker*>(ready.get());
  // Only the first finished blocker counts. If it is not `ready`, or this thread was interrupted,
  // the name is cleared.
  if (!isReady || threads->GetCurrentThread()->IsInterrupted()) name_.clear();
}

}  // namespace SystemVista
