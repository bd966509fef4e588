#pragma once
// finger-host: the suite's control centre as a scripted host. It sets up the registry, language,
// session and clock, loads the settings module and the sample plug-ins through the framework, and
// drives the settings object line by line. Each concern is a part of its own; the host runs the
// script and puts the parts' commands into one table.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "elevated_console.h"
#include "elevation.h"
#include "finger_options.h"
#include "gui_module.h"
#include "hostscript/command_table.h"
#include "hostscript/script_runner.h"
#include "machine_commands.h"
#include "message_boxes.h"
#include "registry_commands.h"
#include "settings_module.h"
#include "sheet_commands.h"

namespace fingerhost {

class FingerHost {
 public:
  FingerHost(std::ostream& out, std::ostream& err);
  ~FingerHost();
  FingerHost(const FingerHost&) = delete;
  FingerHost& operator=(const FingerHost&) = delete;
  // What the scripts can say, as `help` and --help list it.
  const hostscript::CommandTable& Commands() const { return commands_; }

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

  // The commands of every part, in the order the help lists them (command_rows.cpp).
  std::vector<hostscript::Command> CommandRows();
  // The user's next action while the sheet runs modally.
  bool OnIdle();
  void ScreenshotCommand(const Args&);
  // Draws the window (0: the control centre's) into a PNG file and prints its size.
  void Screenshot(win32::HWND window, const std::string& path);
  GuiModule& ScreenModule();
  // What the screen module asks of the control centre.
  void ConnectScreenCalls();

  std::ostream& out_;
  std::ostream& err_;
  Options options_;
  ServerConsole serverConsole_;  // in the elevated process
  hostscript::CommandTable commands_;
  // Its exit code and stop are also set by the threads that elevate the sheet (the prompt, a box
  // of theirs).
  hostscript::ScriptRunner runner_;
  RegistryCommands registry_;
  SettingsModule module_;
  MachineCommands machine_;
  SheetCommands sheet_;
  MessageBoxes boxes_;
  Elevation elevation_;
  GuiCalls calls_;
  std::unique_ptr<GuiModule> gui_;
};

}  // namespace fingerhost
