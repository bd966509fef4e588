#pragma once
// finger-host's side of the elevated sheet: the elevation prompt's answers, the suite's elevated
// server as registered, the console of the elevated process once it runs, and the lines that set
// it up like this host. Shared with the threads that elevate the sheet.
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "elevated_console.h"
#include "finger_options.h"
#include "hostscript/command_table.h"
#include "hostscript/script_runner.h"
#include "registry_commands.h"

namespace fingerhost {

class Elevation {
 public:
  using Args = hostscript::Args;

  Elevation(std::ostream& out, std::ostream& err, const Options& options,
            hostscript::ScriptRunner& runner, RegistryCommands& registry)
      : out_(out), err_(err), options_(options), runner_(runner), registry_(registry) {}

  // The prompt, the server's start and the waits while the sheet is elevated come here from now
  // on, until Close.
  void SetUp();
  void Close();

  void QueueElevationAnswer(const Args&);  // accept, decline
  void ElevationServer(const Args&);
  void Remote(const Args&);
  void WriteServerRegistration(const std::string& mode);
  // A line an elevated process runs before its own: a plug-in or the language.
  void Forward(const std::string& line);
  // The registry writes the elevated process on screen told of.
  std::vector<std::string> TakeElevatedWrites();
  // The script's end: a question there without an answer makes the exit code 2.
  void NoteUnansweredQuestions();

 private:
  // The person in front of the elevation prompt: the next `elevation` answer.
  bool AnswerElevationPrompt(const std::string& moniker);
  // A local server was started: its console, which first gets this host's plug-ins and language.
  void AdoptElevatedServer(int console);
  // The framework's message loop waits on this thread while the sheet is elevated elsewhere.
  bool OnQueueIdle();
  // Under mutex_.
  void NoteUnansweredLocked();

  std::ostream& out_;
  std::ostream& err_;
  const Options& options_;
  hostscript::ScriptRunner& runner_;
  RegistryCommands& registry_;
  std::mutex mutex_;
  std::deque<bool> answers_;
  std::unique_ptr<ElevatedConsole> elevated_;
  std::vector<std::string> setupLines_;
};

}  // namespace fingerhost
