/*
 * Routes message boxes to one replaceable handler. With none set, it answers with the choice that
 * declines for the given button set. Also maps the icon, button and answer enums to lowercase
 * names, with unknown values falling to the default case.
 */
#include "ui/message_box.h"

namespace ui {
namespace {
MessageBoxHandler& handler() {
  static MessageBoxHandler h;
  return h;
}
}  // namespace

// Swapping returns the previous handler, so a caller can restore it afterwards.
MessageBoxHandler set_message_box_handler(MessageBoxHandler h) {
  std::swap(handler(), h);
  return h;
}

Answer message_box(const std::string& title, const std::string& text, Icon icon, Buttons buttons) {
  MessageBoxRequest request{title, text, icon, buttons};
  if (handler()) return handler()(request);
#ifdef OPTDESK_TEST_BUILD
  // In test builds, a question with more than an Ok button and no handler throws. The unanswered
  // prompt surfaces instead of quietly taking the safe answer.
  if (buttons != Buttons::Ok)
    throw UnansweredQuestion("a question nobody answers: \"" + title + "\" \"" + text + "\"");
#endif
  return safe_answer(buttons);
}

// YesNo has no Cancel, so it declines with No. YesNoCancel and OkCancel give Cancel, and anything
// else gives Ok.
Answer safe_answer(Buttons buttons) {
  switch (buttons) {
    case Buttons::YesNo:
      return Answer::No;
    case Buttons::YesNoCancel:
    case Buttons::OkCancel:
      return Answer::Cancel;
    default:
      return Answer::Ok;
  }
}

const char* icon_name(Icon icon) {
  switch (icon) {
    case Icon::Stop:
      return "stop";
    case Icon::Question:
      return "question";
    case Icon::Information:
      return "information";
    case Icon::Exclamation:
      return "exclamation";
    default:
      return "none";
  }
}

const char* buttons_name(Buttons buttons) {
  switch (buttons) {
    case Buttons::YesNo:
      return "yesno";
    case Buttons::YesNoCancel:
      return "yesnocancel";
    case Buttons::OkCancel:
      return "okcancel";
    default:
      return "ok";
  }
}

const char* answer_name(Answer answer) {
  switch (answer) {
    case Answer::Yes:
      return "yes";
    case Answer::No:
      return "no";
    case Answer::Cancel:
      return "cancel";
    default:
      return "ok";
  }
}

}  // namespace ui
