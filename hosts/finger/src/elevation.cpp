#include "elevation.h"

#include "arguments.h"
#include "hostscript/script.h"
#include "infzr2/framework.h"
#include "win32/com.h"
#include "win32/registry.h"
#include "win32/window.h"

namespace fingerhost {
namespace {

using hostscript::quote;

constexpr const char* kServerRegistration = "CLSID\\{411936B3-8E0B-4613-B3FB-13192E748476}";

}  // namespace

void Elevation::SetUp() {
  win32::SetElevationPrompt(
      [this](const std::string& moniker, win32::HWND) { return AnswerElevationPrompt(moniker); });
  win32::SetLocalServerObserver([this](int console) { AdoptElevatedServer(console); });
  infzr2::SetIdleHook([this] { return OnQueueIdle(); });
}

void Elevation::Close() {
  infzr2::SetIdleHook({});
  win32::SetElevationPrompt({});
  win32::SetLocalServerObserver({});
  std::lock_guard lock(mutex_);
  elevated_.reset();
}

void Elevation::Forward(const std::string& line) {
  std::lock_guard lock(mutex_);
  setupLines_.push_back(line);
}

std::vector<std::string> Elevation::TakeElevatedWrites() {
  std::lock_guard lock(mutex_);
  return elevated_ ? elevated_->TakeWrites() : std::vector<std::string>();
}

void Elevation::NoteUnansweredQuestions() {
  std::lock_guard lock(mutex_);
  NoteUnansweredLocked();
}

void Elevation::QueueElevationAnswer(const Args& args) {
  std::lock_guard lock(mutex_);
  answers_.push_back(args[1] == "accept");
}

void Elevation::ElevationServer(const Args& args) {
  const std::string& mode = args[2];
  if (mode != "none" && mode != "ok" && mode != "startfail" && mode != "crash")
    throw ScriptError("expected none, ok, startfail or crash: " + mode);
  WriteServerRegistration(mode);
}

void Elevation::WriteServerRegistration(const std::string& mode) {
  RegistryCommands::HostWrite writing(registry_);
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

bool Elevation::AnswerElevationPrompt(const std::string& moniker) {
  // On the thread that binds the moniker, while this host's own thread waits for the elevation.
  std::lock_guard lock(mutex_);
  std::string answer = "none";
  bool allowed = false;
  if (!answers_.empty() && !runner_.stopped()) {
    allowed = answers_.front();
    answers_.pop_front();
    answer = allowed ? "accept" : "decline";
  } else {
    // Nobody answers: the script ends here and the prompt goes as with its close box.
    runner_.stop(2);
  }
  out_ << "elevation prompt " << quote(moniker) << " answer=" << answer << "\n" << std::flush;
  return allowed;
}

void Elevation::AdoptElevatedServer(int console) {
  auto server = std::make_unique<ElevatedConsole>(console);
  std::lock_guard lock(mutex_);
  for (const std::string& line : setupLines_) {
    std::string failure;
    if (!server->Run(line, &failure)) break;
  }
  server->EndOfCommands();
  elevated_ = std::move(server);
}

bool Elevation::OnQueueIdle() {
  {
    // The sheet is elevated on other threads and in the elevated process: the script goes on
    // only while that process waits for a command, so that what both print keeps its order.
    std::lock_guard lock(mutex_);
    NoteUnansweredLocked();
    if (runner_.stopped() || !elevated_ || !elevated_->WaitsForCommand()) return !runner_.stopped();
  }
  if (runner_.step()) return true;
  if (!runner_.stopped()) runner_.fail("the script ended with the sheet open");
  // The elevated sheet closes as with Cancel, and the rest follows.
  std::lock_guard lock(mutex_);
  if (elevated_) elevated_->Close();
  return false;
}

void Elevation::NoteUnansweredLocked() {
  // The elevated process goes on as its boxes close; the script's exit code says it all the same.
  if (elevated_ && elevated_->LeftAQuestionUnanswered()) runner_.note(2);
}

void Elevation::Remote(const Args& args) {
  std::string line = LineOf(args, 1);
  std::lock_guard lock(mutex_);
  if (!elevated_ || elevated_->Gone()) throw ScriptError("no elevated process runs");
  // What this process printed comes first.
  out_.flush();
  std::string failure;
  if (!elevated_->Run(line, &failure)) throw ScriptError("elevated: " + failure);
}

}  // namespace fingerhost
