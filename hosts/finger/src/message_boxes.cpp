#include "message_boxes.h"

#include <iostream>

#include "arguments.h"
#include "box_kinds.h"
#include "hostscript/script.h"

namespace fingerhost {

void MessageBoxes::SetUp() {
  win32::SetMessageBoxUser([this](const win32::MessageBoxParams& box) { return AnswerBox(box); });
}

void MessageBoxes::Close() { win32::SetMessageBoxUser({}); }

int MessageBoxes::ClosingAnswer(win32::UINT type) {
  switch (type & win32::MB_TYPEMASK) {
    case win32::MB_OKCANCEL:
    case win32::MB_YESNOCANCEL:
      return win32::IDCANCEL;
    case win32::MB_YESNO:
      return win32::IDNO;
    default:
      return win32::IDOK;
  }
}

int MessageBoxes::AnswerBox(const win32::MessageBoxParams& box) {
  if (!runner_.stopped() && !onBox_.empty()) {
    std::string line = onBox_.front();
    onBox_.pop_front();
    try {
      runner_.execute(line);
    } catch (const ScriptError& error) {
      runner_.fail(error.what());
    }
    return 0;  // the box stays open while what the command posted is dispatched
  }
  // A box that comes after the script stopped is still printed, and answered if it can be.
  ui::MessageBoxRequest request{box.caption, box.text, IconOf(box.type), ButtonsOf(box.type)};
  std::istream* terminal = runner_.interactive() && !runner_.stopped() ? &std::cin : nullptr;
  try {
    return IdOf(answers_.answer(request, out_, terminal));
  } catch (const hostscript::Unanswered&) {
    runner_.stop(2);
    // The host that forwards this process's lines ends with the same code.
    if (options_.elevatedProcess) serverConsole_.Unanswered();
  } catch (const ScriptError& error) {
    runner_.fail(error.what());
  }
  // The script stops here; the box closes as its close box would.
  runner_.stop(0);
  return ClosingAnswer(box.type);
}

void MessageBoxes::OnBox(const Args& args) {
  if (!known_(args[1])) throw ScriptError("unknown command: " + args[1]);
  onBox_.push_back(LineOf(args, 1));
}

}  // namespace fingerhost
