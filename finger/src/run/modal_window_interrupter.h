#pragma once
// ModalWindowInterrupter: wakes a modal window's loop when the framework interrupts the thread
// that runs it. The framework calls it on the interrupting thread while the window's own thread
// makes and destroys the window, so the handle it posts to is kept under a lock.
#include <mutex>
#include <span>

#include "infzr2/mt.h"
#include "module/module_lock.h"
#include "object/face_impl.h"
#include "win32/window.h"

namespace finger {

class ModalWindowInterrupter final
    : public FaceImpl<ModalWindowInterrupter, ModuleLocker, Mt::CurrentThread::Interrupter> {
 public:
  static std::span<FaceEntry<ModalWindowInterrupter>> Faces();

  // Posts the null message to the window, if there is one.
  void Interrupt() override;

  // The window to wake from now on (0: none); called on the window's thread.
  void SetWindow(win32::HWND window);

 private:
  using Base = FaceImpl<ModalWindowInterrupter, ModuleLocker, Mt::CurrentThread::Interrupter>;
  friend Base;
  ModalWindowInterrupter() = default;
  ~ModalWindowInterrupter() override = default;

  std::mutex mutex_;
  win32::HWND window_ = 0;  // guarded by mutex_
};

}  // namespace finger
