/*
 * Runs on the worker thread that ComElevatorImpl::Start launches. It initialises COM
 * multithreaded, binds the elevation moniker to get the elevated server, asks the server to open
 * the named endpoint, signals ready, then blocks on an event nobody sets. The raw server pointer
 * is released after that wait returns, or by the destructor if a throw comes first. Any exception
 * becomes a set failed event.
 */
#include "elevation/com_thread.h"

#include <cstdio>

#include "infzr2/error.h"
#include "module/infra.h"
#include "run/errors.h"

namespace SystemVista {
namespace {

constexpr const wchar_t* kTag = L"systemvi";

// Renders the HRESULT as exactly eight uppercase hex digits.
BaseString Hex8(win32::HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(hr));
  return BaseString(text, text + 8);
}

}  // namespace

std::span<finger::FaceEntry<ComThread>> ComThread::Faces() {
  static finger::FaceEntry<ComThread> faces[] = {
      {L"IID_Mt::Runnable", &finger::AsFace<ComThread, Mt::Runnable>},
      {L"IID_BaseFace", &finger::AsFace<ComThread, Mt::Runnable>},
  };
  return faces;
}

ComThread::~ComThread() {
  // This covers the case where server_ was set and StartServer then threw.
  if (server_ != nullptr) server_->Release();
}

void ComThread::Run() {
  try {
    initializer_ = ComSupport::InitializeThread(win32::COINIT_MULTITHREADED);
    StartServer();
    ready_->Set();
    // Nobody sets it: the server lives until the elevator stops this thread.
    finger::infra::CreateObject<Mt::EventBasedBlocker>(L"CID_Mt::ManualEventBasedBlocker",
                                                       L"IID_Mt::EventBasedBlocker")
        ->Wait();
    // exchange sets server_ to null before releasing, so the destructor does not release the
    // server a second time.
    std::exchange(server_, nullptr)->Release();
  } catch (...) {
    // Whatever went wrong, the elevator waiting for this thread hears that it failed.
    failed_->Set();
  }
}

void ComThread::StartServer() {
  wchar_t classId[39];
  // 39 wide characters hold a braced GUID string plus its terminator.
  win32::StringFromGUID2(kServerClassId, classId, 39);
  const BaseString moniker = BaseString(kMonikerPrefix) + classId;
  win32::BIND_OPTS3 options;
  options.cbStruct = win32::BIND_OPTS3_SIZE;
  // The foreground window becomes the owner of the elevation prompt.
  options.hwnd = win32::GetForegroundWindow();
  options.dwClassContext = win32::CLSCTX_LOCAL_SERVER;
  void* object = nullptr;
  // The elevation prompt shows here.
  win32::HRESULT hr =
      win32::CoGetObject(moniker.c_str(), &options, win32::IID_IElevatedServer, &object);
  if (win32::SUCCEEDED(hr) && object != nullptr) {
    server_ = static_cast<win32::IElevatedServer*>(object);
    // This is the name's size in bytes, counting the terminator at two bytes per character: "abc"
    // gives 8.
    const auto bytes = static_cast<win32::DWORD>(2 * name_.size() + 2);
    if (win32::FAILED(server_->StartServer(bytes, name_.c_str()))) {
      throw InternalError(L"systemvi-comelevatorimpl-startserv", kTag, {});
    }
    return;
  }
  // A cancelled prompt is raised as kTrayLockTaken rather than as an internal error.
  if (hr == win32::HRESULT_ERROR_CANCELLED) throw Error(finger::kTrayLockTaken, L"");
  throw InternalError(L"systemvi-comelevatorimpl-getobj(%s)", kTag, {Hex8(hr)});
}

}  // namespace SystemVista
