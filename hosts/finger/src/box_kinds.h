#pragma once
// The platform's message-box styles and answers as the control model names them, for the boxes
// the host answers from its queue and those it shows on screen.
#include "ui/message_box.h"
#include "win32/message_box.h"

namespace fingerhost {

inline ui::Icon IconOf(win32::UINT type) {
  switch (type & win32::MB_ICONMASK) {
    case win32::MB_ICONHAND:
      return ui::Icon::Stop;
    case win32::MB_ICONQUESTION:
      return ui::Icon::Question;
    case win32::MB_ICONEXCLAMATION:
      return ui::Icon::Exclamation;
    case win32::MB_ICONASTERISK:
      return ui::Icon::Information;
    default:
      return ui::Icon::None;
  }
}

inline ui::Buttons ButtonsOf(win32::UINT type) {
  switch (type & win32::MB_TYPEMASK) {
    case win32::MB_OKCANCEL:
      return ui::Buttons::OkCancel;
    case win32::MB_YESNOCANCEL:
      return ui::Buttons::YesNoCancel;
    case win32::MB_YESNO:
      return ui::Buttons::YesNo;
    default:
      return ui::Buttons::Ok;
  }
}

inline int IdOf(ui::Answer answer) {
  switch (answer) {
    case ui::Answer::Yes:
      return win32::IDYES;
    case ui::Answer::No:
      return win32::IDNO;
    case ui::Answer::Cancel:
      return win32::IDCANCEL;
    default:
      return win32::IDOK;
  }
}

}  // namespace fingerhost
