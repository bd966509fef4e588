/*
 * Initialises COM for the current thread and ties the matching uninitialise to the thread's end.
 * InitializeThread always calls CoInitializeEx first. If the thread property is empty, the
 * initializer is stored there with an extra reference. If a property is already there, the new
 * initializer undoes its own initialisation at once, because each successful CoInitializeEx needs
 * its own CoUninitialize.
 */
#include "elevation/com_support_initializer.h"

#include <cstdio>

#include "infzr2/error.h"
#include "module/infra.h"
#include "win32/com.h"

namespace ComSupport {
namespace {

constexpr const wchar_t* kThreadProperty = L"TID_ComSupport::Initializer";

// Formats into a 16-byte buffer, which snprintf cuts to fit, and widens each byte into the
// BaseString.
BaseString Printed(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return BaseString(text, text + std::char_traits<char>::length(text));
}

}  // namespace

std::span<finger::FaceEntry<Initializer>> Initializer::Faces() {
  static finger::FaceEntry<Initializer> faces[] = {
      {L"IID_Mt::CurrentThread::Notification",
       &finger::AsFace<Initializer, Mt::CurrentThread::Notification>},
      {L"IID_BaseFace", &finger::AsFace<Initializer, Mt::CurrentThread::Notification>},
  };
  return faces;
}

void Initializer::Initialize(win32::DWORD mode) {
  win32::HRESULT hr = win32::CoInitializeEx(nullptr, mode);
  // A failing result throws before initialized_ is set, so a later OnThreadEnd does nothing.
  if (win32::FAILED(hr)) {
    throw InternalError(L"coinit(%s) err %s", L"systemvi",
                        {Printed("%d", mode), Printed("%08x", static_cast<unsigned>(hr))});
  }
  initialized_ = true;
}

void Initializer::OnThreadEnd() {
  // exchange clears the flag as it tests it, so CoUninitialize runs at most once per successful
  // Initialize.
  if (!std::exchange(initialized_, false)) return;
  win32::CoUninitialize();
}

FacePtr<Initializer> InitializeThread(win32::DWORD mode) {
  auto threads = finger::infra::CreateObject<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl",
                                                                       L"IID_Mt::CurrentThread");
  FacePtr<Initializer> initializer(Initializer::New());
  initializer->Initialize(mode);
  if (threads->GetProperty(kThreadProperty)) {
    // The thread's own initializer uninitialises at its end; this one was only a test of the mode.
    initializer->OnThreadEnd();
    return initializer;
  }
  // The property keeps the initializer until the thread ends, which then uninitialises COM.
  initializer->AddRef();
  // The notification face is stored, through which OnThreadEnd is reached when the thread ends.
  threads->SetProperty(
      kThreadProperty,
      FacePtr<BaseFace>(
          finger::AsFace<Initializer, Mt::CurrentThread::Notification>(initializer.get())));
  return initializer;
}

}  // namespace ComSupport
