#include "com/msgbox.h"

#include "ui/message_box.h"

namespace com {

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  ui::Buttons set = ui::Buttons::Ok;
  switch (buttons & 7) {
    case vbOKCancel: set = ui::Buttons::OkCancel; break;
    case vbYesNoCancel: set = ui::Buttons::YesNoCancel; break;
    case vbYesNo: set = ui::Buttons::YesNo; break;
    default: break;
  }
  ui::Icon icon = ui::Icon::None;
  switch (buttons & 0x70) {
    case vbCritical: icon = ui::Icon::Stop; break;
    case vbQuestion: icon = ui::Icon::Question; break;
    case vbExclamation: icon = ui::Icon::Exclamation; break;
    case vbInformation: icon = ui::Icon::Information; break;
    default: break;
  }
  switch (ui::message_box(title, prompt, icon, set)) {
    case ui::Answer::Yes: return vbYes;
    case ui::Answer::No: return vbNo;
    case ui::Answer::Cancel: return vbCancel;
    case ui::Answer::Ok: break;
  }
  return vbOK;
}

}  // namespace com
