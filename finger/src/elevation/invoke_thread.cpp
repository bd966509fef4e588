#include "elevation/invoke_thread.h"

#include "elevation/creator.h"
#include "infzr2/gui.h"
#include "module/infra.h"
#include "run/errors.h"
#include "run/report_error.h"

namespace SystemVista {
namespace {

constexpr const wchar_t* kEndpointBaseName = L"SystemSettingsServer";

FacePtr<Mt::CurrentThreadService> Threads() {
  return finger::infra::CreateObject<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl",
                                                               L"IID_Mt::CurrentThread");
}

// "Object::Remote::CLIENT|(PROTOCOL_LOCAL|endpoint)CID_Gui::Settings::System"
BaseString RemoteSettingsClassId(const BaseString& endpoint) {
  return L"Object::Remote::CLIENT|(" + BaseString(L"Object::Remote::PROTOCOL_LOCAL") + L"|" +
         endpoint + L")" + L"CID_Gui::Settings::System";
}

}  // namespace

std::span<finger::FaceEntry<InvokeThread>> InvokeThread::Faces() {
  static finger::FaceEntry<InvokeThread> faces[] = {
      {L"IID_Mt::Runnable", &finger::AsFace<InvokeThread, Mt::Runnable>},
      {L"IID_BaseFace", &finger::AsFace<InvokeThread, Mt::Runnable>},
  };
  return faces;
}

void InvokeThread::Run() {
  FacePtr<ComElevator> elevator;
  bool hidden = false;
  try {
    auto creator = finger::infra::CreateObject<Creator>(L"CID_SystemVista::ComElevator_Creator",
                                                        L"IID_Creator");
    creator->CreateElevator(&elevator, kEndpointBaseName, true);
    const BaseString endpoint = elevator ? elevator->GetEndpointName() : BaseString();
    if (endpoint.empty()) return;
    win32::ShowWindow(sheet_, win32::SW_HIDE);
    hidden = true;
    auto remote = finger::infra::CreateObject<Gui::PropertySheetExtension>(
        RemoteSettingsClassId(endpoint).c_str(), L"IID_Gui::PropertySheetExtension");
    // Returns when the elevated sheet is gone, whichever way it closed.
    remote->Show(win32::GetParent(sheet_));
    win32::SendMessage(sheet_, win32::WM_CLOSE, 0, 0);
    remote.reset();
    elevator.reset();
  } catch (...) {
    // A sheet hidden for an elevated one that never came, or went wrong, must come back: it is
    // modal and its owner stays disabled while it lives. Nothing may escape the thread.
    const Error error = finger::CurrentExceptionAsError(L"systemvi");
    if (hidden) win32::ShowWindow(sheet_, win32::SW_SHOW);
    finger::ReportError(error, 0);
  }
}

void RunElevation(win32::HWND sheet) {
  try {
    auto threads = Threads();
    FacePtr<Mt::Thread> current = threads->GetCurrentThread();
    FacePtr<InvokeThread> worker(InvokeThread::New(sheet));
    FacePtr<Mt::Thread> thread = threads->StartThread(worker.get());
    worker.reset();
    auto queue = finger::infra::CreateObject<Gui::MessageQueue>(L"CID_Gui::MessageQueue",
                                                                L"IID_Gui::MessageQueue");
    FacePtr<Mt::Blocker> ended = thread->GetEndBlocker();
    while (true) {
      auto waiter = finger::infra::CreateObject<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker",
                                                                  L"IID_Mt::MultiBlocker");
      waiter->Add(queue.get());
      waiter->Add(ended.get());
      waiter->Run();
      std::vector<FacePtr<Mt::Blocker>> finished;
      waiter->GetFinished(&finished);
      if (!finished.empty() && finished.front().get() == ended.get()) break;
      win32::MSG message;
      if (queue->FetchMessage(&message)) {
        win32::DispatchMessage(message);
      } else if (current->IsInterrupted()) {
        // An interrupted thread finishes every wait at once; the sheet closes once the worker is
        // done, and until then the loop must not spin.
        win32::Sleep(10);
      }
    }
  } catch (...) {
    finger::ReportError(finger::CurrentExceptionAsError(L"systemvi"), 0);
  }
}

}  // namespace SystemVista
