#include "com/msgbox.h"

namespace com {
namespace {

MsgBoxHandler& handler() {
  static MsgBoxHandler h;
  return h;
}

}  // namespace

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  if (handler()) return handler()(prompt, buttons, title);
  switch (buttons & 7) {
    case vbYesNoCancel:
    case vbYesNo:
      return vbYes;
    default:
      return vbOK;
  }
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler h) {
  std::swap(handler(), h);
  return h;
}

}  // namespace com
