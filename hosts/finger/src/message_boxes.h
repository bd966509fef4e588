#pragma once
// finger-host's message boxes: each prints its `box` line and takes the next queued answer; the
// commands queued with `onbox` run while the next box is open.
#include <deque>
#include <functional>
#include <ostream>
#include <string>

#include "elevated_console.h"
#include "finger_options.h"
#include "hostscript/box_answers.h"
#include "hostscript/command_table.h"
#include "hostscript/script_runner.h"
#include "win32/message_box.h"

namespace fingerhost {

class MessageBoxes {
 public:
  using Args = hostscript::Args;

  MessageBoxes(std::ostream& out, const Options& options, hostscript::ScriptRunner& runner,
               ServerConsole& serverConsole, std::function<bool(const std::string&)> known)
      : out_(out),
        options_(options),
        runner_(runner),
        serverConsole_(serverConsole),
        known_(std::move(known)) {}

  // Boxes of this process come here from now on, until Close.
  void SetUp();
  void Close();

  void Answer(const Args& args) { answers_.queue(args); }
  void OnBox(const Args&);

 private:
  // The person in front of an open message box: runs the commands queued with `onbox`, then
  // answers from the queue.
  int AnswerBox(const win32::MessageBoxParams& box);
  // Whatever a script error, or the end of the script, leaves for a box that asks.
  static int ClosingAnswer(win32::UINT type);

  std::ostream& out_;
  const Options& options_;
  hostscript::ScriptRunner& runner_;
  ServerConsole& serverConsole_;                   // in the elevated process
  std::function<bool(const std::string&)> known_;  // whether a command exists
  hostscript::BoxAnswers answers_;
  std::deque<std::string> onBox_;  // lines to run while the next box is open
};

}  // namespace fingerhost
