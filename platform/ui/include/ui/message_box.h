#pragma once
// Message boxes as a service: windows ask, the host decides how to show them (a scripted host
// prints them and answers from its queue, a GUI shows a real dialog).
#include <functional>
#include <stdexcept>
#include <string>

namespace ui {

enum class Icon { None, Stop, Question, Information, Exclamation };
enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct MessageBoxRequest {
  std::string title;
  std::string text;
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
};

using MessageBoxHandler = std::function<Answer(const MessageBoxRequest&)>;

// Installs the handler; returns the previous one. Without a handler a question is never
// confirmed: a test build throws UnansweredQuestion with the box's text (the test forgot to answer
// it), any other build answers safe_answer(); a box with only OK answers OK.
MessageBoxHandler set_message_box_handler(MessageBoxHandler handler);
Answer message_box(const std::string& title, const std::string& text, Icon icon = Icon::None,
                   Buttons buttons = Buttons::Ok);

// The answer that confirms nothing: Cancel where the box offers it, else No, else OK.
Answer safe_answer(Buttons buttons);

class UnansweredQuestion : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

const char* icon_name(Icon icon);
const char* buttons_name(Buttons buttons);
const char* answer_name(Answer answer);

}  // namespace ui
