#include "run/modal_window_interrupter.h"

namespace finger {

std::span<FaceEntry<ModalWindowInterrupter>> ModalWindowInterrupter::Faces() {
  static FaceEntry<ModalWindowInterrupter> faces[] = {
      {L"IID_Mt::CurrentThread::Interrupter",
       &AsFace<ModalWindowInterrupter, Mt::CurrentThread::Interrupter>},
      {L"IID_BaseFace", &AsFace<ModalWindowInterrupter, Mt::CurrentThread::Interrupter>},
  };
  return faces;
}

void ModalWindowInterrupter::Interrupt() {
  // Held while posting: the window cannot be destroyed in between, because its thread clears the
  // handle here before it destroys the window.
  std::lock_guard lock(mutex_);
  if (window_ != 0 && win32::IsWindow(window_)) win32::PostMessage(window_, win32::WM_NULL, 0, 0);
}

void ModalWindowInterrupter::SetWindow(win32::HWND window) {
  std::lock_guard lock(mutex_);
  window_ = window;
}

}  // namespace finger
