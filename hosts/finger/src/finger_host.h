#pragma once
// finger-host: the suite's control centre as a scripted host. It sets up the registry, language,
// session and clock, loads the settings module and the sample plug-ins through the framework, and
// drives the settings object line by line.
#include <atomic>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "elevated_console.h"
#include "gui_module.h"
#include "hostscript/box_answers.h"
#include "hostscript/command_table.h"
#include "hostscript/script_runner.h"
#include "infzr2/gui.h"
#include "win32/message_box.h"
#include "win32/module.h"
#include "win32/sync.h"

namespace fingerhost {

struct Options {
  std::string library;  // the settings module
  std::string plugins;  // the sample plug-in module
  bool interactive = false;
  // Drawn after the script ran to its end: the control centre's window.
  std::optional<std::string> screenshot;
  // The suite's elevated server program, registered by `elevation server`.
  std::string elevatedServer;
  // This is the elevated server process: its lines come from the console of the finger-host
  // that had it started, which hears how each went.
  bool elevatedProcess = false;
  // The elevated process ends as soon as its sheet waits for the user, as one that crashes.
  bool dieWhenShown = false;
  // On screen: the elevated server registered for the sheet shows its sheet on screen too.
  bool onScreen = false;
  // The elevated server registered on screen (none|ok|startfail).
  std::string screenServer = "ok";
};

class FingerHost {
 public:
  FingerHost(std::ostream& out, std::ostream& err);
  ~FingerHost();
  FingerHost(const FingerHost&) = delete;
  FingerHost& operator=(const FingerHost&) = delete;

  bool Start(const Options& options);
  // Runs the script to its end: 0, or 1 after a script error.
  int Run(std::istream& script);
  // Loads the module, creates the settings object and shows the control centre's window until
  // it closes; returns the exit code.
  int RunGui(int& argc, char** argv);
  // In the elevated process: runs the lines the starting host sends before it serves (its
  // plug-ins and language), up to the empty line.
  void RunSetup();
  // In the elevated process on screen: runs `serve` while the screen module shows each sheet the
  // client opens; the exit code.
  int ServeOnScreen(int& argc, char** argv, std::function<bool()> serve);
  // Runs one line as a script line, outside any script; false after a script error.
  bool ExecuteLine(const std::string& line);

 private:
  using Args = hostscript::Args;

  // The commands, in the order the help lists them (command_rows.cpp).
  std::vector<hostscript::Command> CommandRows();
  void Execute(const std::string& line);
  void Reg(const Args&);
  void Language(const Args&);
  void Session(const Args&);
  void Ticks(const Args&);
  void Plugin(const Args&);
  void Load(const Args&);
  void System(const Args&);
  void SessionChange(const Args&);
  void Unlocked(const Args&);
  void Unload(const Args&);
  void Elevated(const Args&);
  void OsVersion(const Args&);
  void HelpService(const Args&);
  void TrayLockCommand(const Args&);
  void Logoff(const Args&);
  void Dialogs(const Args&);
  void Privilege(const Args&);
  void Shutdown(const Args&);
  void Elevation(const Args&);
  void Remote(const Args&);
  // The person in front of the elevation prompt: the next `elevation` answer.
  bool AnswerElevationPrompt(const std::string& moniker);
  // A local server was started: its console, which first gets this host's plug-ins and language.
  void AdoptElevatedServer(int console);
  // The framework's message loop waits on this thread while the sheet is elevated elsewhere.
  bool OnQueueIdle();
  void WriteServerRegistration(const std::string& mode);
  // Under elevationMutex_.
  void NoteUnansweredQuestions();
  void OnBox(const Args&);
  // Prints each shutdown the module starts instead of doing it.
  void WatchShutdowns();
  void Sheet(const Args&);
  void Click(const Args&);
  void Show(const Args&);
  void ScreenshotCommand(const Args&);
  // Draws the window (0: the control centre's) into a PNG file and prints its size.
  void Screenshot(win32::HWND window, const std::string& path);
  GuiModule& ScreenModule();

  // Runs script lines until one command has run; false at the end of the script or after a
  // script error that stops it. The elevated process's lines are those its starting host sends.
  bool Step();
  // The user's next action while the sheet runs modally.
  bool OnIdle();
  win32::HWND OpenSheet() const;
  // The person in front of an open message box: runs the commands queued with `onbox`, then
  // answers from the queue.
  int AnswerBox(const win32::MessageBoxParams& box);
  // Whatever a script error, or the end of the script, leaves for a box that asks.
  static int ClosingAnswer(win32::UINT type);
  void PrintWindow(win32::HWND window, win32::HWND relativeTo, const std::string& indent);

  // Runs a call into the module; an Error or a failed late binding is printed, not a script error.
  void Guarded(const std::function<void()>& call);
  Gui::PropertySheetExtension& Settings();

  std::ostream& out_;
  std::ostream& err_;
  bool hostWriting_ = false;  // the host's own registry writes are not the module's
  win32::HWND mainWindow_ = 0;
  Options options_;
  win32::HMODULE module_ = nullptr;  // the host's own reference, for the unload query
  win32::HMODULE samples_ = nullptr;
  FacePtr<Gui::PropertySheetExtension> settings_;
  hostscript::BoxAnswers answers_;
  std::deque<std::string> onBox_;                    // lines to run while the next box is open
  std::map<win32::DWORD, win32::HANDLE> trayLocks_;  // counts held, by session
  GuiCalls calls_;
  std::vector<std::string> written_;  // the module's registry writes since the last Show began
  // Shared with the threads that elevate the sheet: the prompt's answers, the elevated process's
  // console, and the lines that set up an elevated process like this one.
  std::mutex elevationMutex_;
  std::deque<bool> elevationAnswers_;
  std::unique_ptr<ElevatedConsole> elevated_;
  std::vector<std::string> setupLines_;
  ServerConsole serverConsole_;  // in the elevated process
  std::unique_ptr<GuiModule> gui_;
  hostscript::CommandTable commands_;
  // Its exit code and stop are also set by the threads that elevate the sheet (the prompt, a box
  // of theirs).
  hostscript::ScriptRunner runner_;
};

}  // namespace fingerhost
