#include "finger_host.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "hostscript/script.h"
#include "win32/token.h"
#include "win32/window.h"

namespace fingerhost {

using hostscript::ScriptError;

FingerHost::FingerHost(std::ostream& out, std::ostream& err)
    : out_(out),
      err_(err),
      commands_(CommandRows()),
      runner_(commands_, out, err, hostscript::ScriptRunner::Stop::Return),
      registry_(out),
      module_(out, options_, [this](const std::string& line) { elevation_.Forward(line); }),
      machine_(out, [this](const std::string& line) { elevation_.Forward(line); }),
      sheet_(out),
      boxes_(out, options_, runner_, serverConsole_,
             [this](const std::string& name) { return commands_.has(name); }),
      elevation_(out, err, options_, runner_, registry_) {
  runner_.set_around(
      [this](const Args& args, const std::string&, const std::function<void()>& run) {
        if (!commands_.has(args[0])) throw ScriptError("unknown command: " + args[0]);
        // A second sheet may run inside the open one, as a second component of the control centre
        // would show it; the settings object of the open sheet stays as it is.
        bool nested = args[0] == "system" && args.size() >= 2 && args[1] == "nested";
        bool needsNoSheet =
            (args[0] == "system" && !nested) || args[0] == "load" || args[0] == "unload";
        if (needsNoSheet && SheetCommands::OpenSheet() != 0)
          throw ScriptError(args[0] + " while the sheet is open");
        try {
          run();
        } catch (const ScriptError&) {
          out_.flush();
          throw;
        }
        out_.flush();
      });
  ConnectScreenCalls();
}

FingerHost::~FingerHost() {
  win32::SetIdleHook({});
  elevation_.Close();
  boxes_.Close();
  machine_.Close();
  registry_.StopWatching();
  module_.ReleaseSettings();
  gui_.reset();
  module_.FreeModule();
}

void FingerHost::ConnectScreenCalls() {
  calls_.available = [this](std::string& error) {
    bool available = false;
    try {
      module_.Guarded([&] { available = module_.Settings().IsAvailable(); });
    } catch (const ScriptError& e) {
      error = e.what();
    }
    return available;
  };
  calls_.show = [this] {
    registry_.Forget();
    std::ostringstream failure;
    try {
      Gui::PropertySheetExtension& settings = module_.Settings();
      module_.Guarded([&] { settings.Show(module_.MainWindow()); });
    } catch (const ScriptError& e) {
      failure << e.what();
    }
    for (const std::string& line : elevation_.TakeElevatedWrites())
      registry_.Add("elevated: " + line);
    return failure.str();
  };
  calls_.written = [this] { return registry_.Written(); };
}

bool FingerHost::Start(const Options& options) {
  options_ = options;
  if (options_.elevatedProcess) {
    // The host that sent the line reports how it went; this process goes on.
    runner_.read_with([this](std::string& line) { return serverConsole_.Next(&line); });
    runner_.report_to([this](const std::string& failure) {
      out_.flush();
      serverConsole_.Ran(failure);
    });
  }
  runner_.set_interactive(options_.interactive, "finger-host: type help for the commands",
                          [] { return SheetCommands::OpenSheet() != 0 ? "sheet" : ""; });
  if (!module_.Install(err_)) return false;
  registry_.WatchWrites([this](const std::string& line) {
    // The elevated sheet's writes are shown by the control centre that asked for it.
    if (options_.elevatedProcess && options_.onScreen) serverConsole_.Wrote(line);
  });
  machine_.SetUp();
  boxes_.SetUp();
  win32::SetIdleHook([this] { return OnIdle(); });
  if (options_.elevatedProcess) {
    win32::SetProcessElevation(1);
  } else {
    elevation_.SetUp();
  }
  return true;
}

int FingerHost::Run(std::istream& script) {
  runner_.read_from(script);
  runner_.run();
  elevation_.NoteUnansweredQuestions();
  if (runner_.exit_code() == 0 && options_.screenshot) {
    try {
      Screenshot(0, *options_.screenshot);
    } catch (const ScriptError& error) {
      err_ << "screenshot: " << error.what() << "\n";
      runner_.note(1);
    }
  }
  return runner_.exit_code();
}

int FingerHost::RunGui(int& argc, char** argv) {
  try {
    // The suite as installed: its launcher, so that the General page's option takes effect, and a
    // plug-in, so that the sheet has a page of its own beside General.
    runner_.execute(
        R"(reg set HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\Run" VSZRLauncher sz "C:\VSZR\launcher.exe")");
    runner_.execute("plugin Fingerprints pages=Fingerprints");
    runner_.execute("load");
    runner_.execute("system create");
    // The suite as installed has its elevated server, which shows its sheet on screen too.
    elevation_.WriteServerRegistration(options_.screenServer);
    return ScreenModule().run(argc, argv, calls_);
  } catch (const ScriptError& error) {
    err_ << "finger-host: " << error.what() << "\n";
    return 1;
  }
}

int FingerHost::ServeOnScreen(int& argc, char** argv, std::function<bool()> serve) {
  GuiCalls calls;
  calls.serve = std::move(serve);
  try {
    return ScreenModule().run(argc, argv, calls);
  } catch (const ScriptError& error) {
    // Without a screen it never says it runs: the client's elevation fails, its sheet stays.
    err_ << "finger-elevated-server: " << error.what() << "\n";
    return 1;
  }
}

GuiModule& FingerHost::ScreenModule() {
  std::string error;
  if (!gui_) gui_ = GuiModule::load(kGuiModule, error);
  if (!gui_) throw ScriptError(error);
  return *gui_;
}

void FingerHost::Screenshot(win32::HWND window, const std::string& path) {
  GuiShot shot;
  if (!ScreenModule().screenshot(window, calls_, path, shot)) throw ScriptError(shot.error);
  out_ << "screenshot " << hostscript::quote(path) << " " << shot.width << "x" << shot.height
       << "\n";
}

void FingerHost::ScreenshotCommand(const Args& args) {
  Screenshot(SheetCommands::OpenSheet(), args[1]);
}

void FingerHost::RunSetup() {
  // Up to the empty line; then the lines forwarded while the sheet is open.
  runner_.read_with(
      [this](std::string& line) { return serverConsole_.Next(&line) && !line.empty(); });
  while (runner_.step()) {
  }
  runner_.read_with([this](std::string& line) { return serverConsole_.Next(&line); });
}

bool FingerHost::ExecuteLine(const std::string& line) {
  try {
    runner_.execute(line);
    return true;
  } catch (const ScriptError& error) {
    err_ << error.what() << "\n";
    return false;
  }
}

bool FingerHost::OnIdle() {
  if (options_.dieWhenShown) {
    out_ << "server dies while its sheet is shown" << std::endl;
    std::_Exit(3);
  }
  if (runner_.step()) return true;
  // The host that forwards the lines reports how its script ended.
  if (options_.elevatedProcess) return false;
  if (!runner_.stopped()) runner_.fail("the script ended with the sheet open");
  return false;  // the sheet closes as with Cancel
}

}  // namespace fingerhost
