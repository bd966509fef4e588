#pragma once
// Message boxes in a scripted host: each prints as a `box` line and takes the next queued answer;
// at a terminal, with the queue empty, the person at it is asked.
#include <deque>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "hostscript/script.h"
#include "ui/message_box.h"

namespace hostscript {

class BoxAnswers {
 public:
  // The `answer A...` command: queues the answers after the command word, each checked to be one.
  void queue(const std::vector<std::string>& args);
  // Prints the box and its answer; `terminal` is where a person types answers, if any. Throws
  // Unanswered without an answer, and ScriptError for a queued one that does not fit the buttons;
  // one typed at the terminal that does not fit is asked again.
  ui::Answer answer(const ui::MessageBoxRequest& request, std::ostream& out,
                    std::istream* terminal);

 private:
  std::deque<std::string> queue_;
};

}  // namespace hostscript
