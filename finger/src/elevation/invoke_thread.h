#pragma once
// InvokeThread: the worker behind the elevation button. It has the elevated server started, hides
// the sheet, shows the elevated settings object's sheet over the sheet's parent and, once that is
// gone, closes the sheet. Any failure brings the hidden sheet back and is reported.
#include <span>

#include "infzr2/mt.h"
#include "module/module_lock.h"
#include "object/face_impl.h"
#include "win32/window.h"

namespace SystemVista {

class InvokeThread final
    : public finger::FaceImpl<InvokeThread, finger::ModuleLocker, Mt::Runnable> {
 public:
  static std::span<finger::FaceEntry<InvokeThread>> Faces();

  void Prepare() override {}
  void Run() override;

 private:
  using Base = finger::FaceImpl<InvokeThread, finger::ModuleLocker, Mt::Runnable>;
  friend Base;
  explicit InvokeThread(win32::HWND sheet) : sheet_(sheet) {}
  ~InvokeThread() override = default;

  win32::HWND sheet_;
};

// What the elevation button (command 999) does on the sheet's thread: runs an InvokeThread and
// pumps the sheet's messages until it ends. Errors are shown with ReportError.
void RunElevation(win32::HWND sheet);

}  // namespace SystemVista
