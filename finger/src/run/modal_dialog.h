#pragma once
// The module's modal-dialog base: runs a platform modal loop so that the framework can interrupt
// it, and wraps every message of the dialog's window. A handler's Error, or an interruption of
// the thread, becomes the pending error that ends the run and that DoModal raises; the suite's
// registered logoff message ends the run without one.
#include <functional>

#include "infzr2/error.h"
#include "infzr2/mt.h"
#include "run/modal_window_interrupter.h"
#include "win32/window.h"

namespace finger {

class ModalDialog {
 public:
  ModalDialog();
  virtual ~ModalDialog();
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  // Runs the dialog modally over `parent` and answers the platform's result; raises the pending
  // error when the run ended with one.
  win32::INT_PTR DoModal(win32::HWND parent);

 protected:
  // Makes the dialog modal over `parent` and announces it for the creation of its window.
  virtual void PrepareModal(win32::HWND parent) = 0;
  // The platform's modal run.
  virtual win32::INT_PTR RunPlatformModal() = 0;
  // After the run: forgets what the platform has taken over.
  virtual void ForgetModal() = 0;

  // The dialog's window exists (0: it is gone); the interrupter wakes it from now on.
  void SetWindow(win32::HWND window);
  // Runs `handle` for one message of the dialog's window, as described above.
  win32::LRESULT WrapMessage(win32::HWND window, win32::UINT message,
                             const std::function<win32::LRESULT()>& handle);
  bool ErrorPending() const { return pendingError_.HasLayers(); }

 private:
  void DestroyWindowOnce(win32::HWND window);
  // The window is gone, the platform has what it took, and the thread is no longer interrupted.
  void AfterRun();

  win32::UINT logoffMessage_;
  Error pendingError_;
  int* depth_ = nullptr;  // this run's counter in the thread's ModalLoopRecurseControl::Tls
  bool closing_ = false;
  FacePtr<Mt::CurrentThreadService> threadService_;
  FacePtr<Mt::Thread> thread_;
  FacePtr<ModalWindowInterrupter> interrupter_;
};

}  // namespace finger
