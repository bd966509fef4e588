// finger-host's commands for the elevated sheet: the elevation prompt's answers, the suite's
// elevated server as registered, and the lines it forwards to the elevated process.
#include "arguments.h"
#include "finger_host.h"
#include "hostscript/script.h"
#include "win32/com.h"
#include "win32/registry.h"
#include "win32/window.h"

namespace fingerhost {
namespace {

using hostscript::quote;

constexpr const char* kServerRegistration = "CLSID\\{411936B3-8E0B-4613-B3FB-13192E748476}";

}  // namespace

void FingerHost::Elevation(const Args& args) {
  if (args[1] == "accept" || args[1] == "decline") {
    Expect(args, 2, 2, "elevation accept|decline");
    std::lock_guard lock(elevationMutex_);
    elevationAnswers_.push_back(args[1] == "accept");
  } else if (args[1] == "server") {
    Expect(args, 3, 3, "elevation server none|ok|startfail|crash");
    const std::string& mode = args[2];
    if (mode != "none" && mode != "ok" && mode != "startfail" && mode != "crash") {
      throw ScriptError("expected none, ok, startfail or crash: " + mode);
    }
    WriteServerRegistration(mode);
  } else {
    throw ScriptError("unknown elevation command: " + args[1]);
  }
}

void FingerHost::WriteServerRegistration(const std::string& mode) {
  struct Writing {
    bool& flag;
    ~Writing() { flag = false; }
  } writing{hostWriting_ = true};
  win32::RegDeleteTree(win32::HKEY_CLASSES_ROOT, kServerRegistration);
  if (mode == "none") return;
  // The suite's installer registers the server's command line; the program runs as the suite's
  // elevated process, with this host's module and plug-ins.
  std::string line = quote(options_.elevatedServer) + " -Embedding --lib " +
                     quote(options_.library) + " --plugins " + quote(options_.plugins);
  if (mode != "ok") line += " --" + mode;
  if (options_.onScreen) line += " --gui";
  if (win32::RegSetString(win32::HKEY_CLASSES_ROOT,
                          std::string(kServerRegistration) + "\\LocalServer32", "",
                          line) != win32::ERROR_SUCCESS) {
    throw ScriptError("cannot register the elevated server");
  }
}

bool FingerHost::AnswerElevationPrompt(const std::string& moniker) {
  // On the thread that binds the moniker, while this host's own thread waits for the elevation.
  std::lock_guard lock(elevationMutex_);
  std::string answer = "none";
  bool allowed = false;
  if (!elevationAnswers_.empty() && !runner_.stopped()) {
    allowed = elevationAnswers_.front();
    elevationAnswers_.pop_front();
    answer = allowed ? "accept" : "decline";
  } else {
    // Nobody answers: the script ends here and the prompt goes as with its close box.
    runner_.stop(2);
  }
  out_ << "elevation prompt " << quote(moniker) << " answer=" << answer << "\n" << std::flush;
  return allowed;
}

void FingerHost::AdoptElevatedServer(int console) {
  auto server = std::make_unique<ElevatedConsole>(console);
  std::lock_guard lock(elevationMutex_);
  for (const std::string& line : setupLines_) {
    std::string failure;
    if (!server->Run(line, &failure)) break;
  }
  server->EndOfCommands();
  elevated_ = std::move(server);
}

bool FingerHost::OnQueueIdle() {
  {
    // The sheet is elevated on other threads and in the elevated process: the script goes on
    // only while that process waits for a command, so that what both print keeps its order.
    std::lock_guard lock(elevationMutex_);
    NoteUnansweredQuestions();
    if (runner_.stopped() || !elevated_ || !elevated_->WaitsForCommand()) return !runner_.stopped();
  }
  if (Step()) return true;
  if (!runner_.stopped()) runner_.fail("the script ended with the sheet open");
  // The elevated sheet closes as with Cancel, and the rest follows.
  std::lock_guard lock(elevationMutex_);
  if (elevated_) elevated_->Close();
  return false;
}

void FingerHost::NoteUnansweredQuestions() {
  // The elevated process goes on as its boxes close; the script's exit code says it all the same.
  if (elevated_ && elevated_->LeftAQuestionUnanswered()) runner_.note(2);
}

void FingerHost::Remote(const Args& args) {
  std::string line;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool plain = !arg.empty() && arg.find_first_of(" \t\"\\") == std::string::npos;
    line += (line.empty() ? "" : " ") + (plain ? arg : quote(arg));
  }
  std::lock_guard lock(elevationMutex_);
  if (!elevated_ || elevated_->Gone()) throw ScriptError("no elevated process runs");
  // What this process printed comes first.
  out_.flush();
  std::string failure;
  if (!elevated_->Run(line, &failure)) throw ScriptError("elevated: " + failure);
}

}  // namespace fingerhost
