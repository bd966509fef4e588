#pragma once
// SystemVista::ComThread: the worker that starts the suite's elevated server through the elevation
// prompt, asks it to open the endpoint, and keeps it alive until the elevator stops the thread.
// Whatever fails, it sets the failed blocker instead of the ready one and says nothing.
#include <span>

#include "elevation/com_support_initializer.h"
#include "infzr2/mt.h"
#include "module/module_lock.h"
#include "object/face_impl.h"
#include "win32/com.h"

namespace SystemVista {

// The server's class, and what the moniker is made of.
inline constexpr win32::CLSID kServerClassId = {
    0x411936B3, 0x8E0B, 0x4613, {0xB3, 0xFB, 0x13, 0x19, 0x2E, 0x74, 0x84, 0x76}};
inline constexpr const wchar_t* kMonikerPrefix = L"Elevation:Administrator!new:";

class ComThread final : public finger::FaceImpl<ComThread, finger::ModuleLocker, Mt::Runnable> {
 public:
  static std::span<finger::FaceEntry<ComThread>> Faces();

  void Prepare() override {}
  void Run() override;

 private:
  using Base = finger::FaceImpl<ComThread, finger::ModuleLocker, Mt::Runnable>;
  friend Base;
  ComThread(BaseString name, FacePtr<Mt::EventBasedBlocker> ready,
            FacePtr<Mt::EventBasedBlocker> failed)
      : name_(std::move(name)), ready_(std::move(ready)), failed_(std::move(failed)) {}
  ~ComThread() override;

  // Binds the moniker and has the server open the endpoint; raises what went wrong.
  void StartServer();

  BaseString name_;
  win32::IElevatedServer* server_ = nullptr;  // released when the thread lets go of it
  FacePtr<Mt::EventBasedBlocker> ready_;
  FacePtr<Mt::EventBasedBlocker> failed_;
  FacePtr<ComSupport::Initializer> initializer_;
};

}  // namespace SystemVista
