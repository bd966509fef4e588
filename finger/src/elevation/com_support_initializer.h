#pragma once
// ComSupport::Initializer: initialises COM on the thread that makes it and, kept as that thread's
// property "TID_ComSupport::Initializer", uninitialises it when the framework ends the thread.
#include <span>

#include "infzr2/mt.h"
#include "module/module_lock.h"
#include "object/face_impl.h"
#include "win32/kernel.h"

namespace ComSupport {

class Initializer final
    : public finger::FaceImpl<Initializer, finger::ModuleLocker, Mt::CurrentThread::Notification> {
 public:
  static std::span<finger::FaceEntry<Initializer>> Faces();

  // Initialises COM in `mode` on the calling thread; raises the internal error
  // "coinit(%d) err %08x" (tag "systemvi") when that fails.
  void Initialize(win32::DWORD mode);
  // On the ending thread: uninitialises COM when this object initialised it.
  void OnThreadEnd() override;

 private:
  using Base = finger::FaceImpl<Initializer, finger::ModuleLocker, Mt::CurrentThread::Notification>;
  friend Base;
  Initializer() = default;
  ~Initializer() override = default;

  bool initialized_ = false;  // only touched by the thread it was made for
};

// The thread's initializer, made, initialised in `mode` and stored as its property when the
// property is empty.
FacePtr<Initializer> InitializeThread(win32::DWORD mode);

}  // namespace ComSupport
