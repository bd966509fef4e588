#pragma once
// The ledger host's windows on screen live in a module of their own (ledger-host-gui), loaded
// only when something is drawn, so that the scripted host never needs Qt. These are its entry
// points, looked up by name.
#include <functional>
#include <string>

#include "hostscript/screen_module.h"

namespace com {
class Form;
}

namespace ledgerhost {

// The session a person signs in with: the suite's user, language and sub-system.
struct GuiSession {
  std::string user;
  std::string language;   // CHS, CHT or EN
  std::string subsystem;  // GL, JS, ...
};

// What the window of the suite asks of the host.
struct GuiCalls {
  std::function<GuiSession()> session;
  std::function<void(const GuiSession&)> sign_in;
  // Creates the component and calls the method; what failed back to the host, or "".
  std::function<std::string(const std::string& method)> run;
};

using GuiShot = hostscript::ScreenShot;

// Shows the suite's window until it closes; returns the exit code.
using GuiRunFunction = int (*)(int& argc, char** argv, const GuiCalls& calls);
// Draws the form (null: the suite's window) offscreen into a PNG file.
using GuiScreenshotFunction = bool (*)(com::Form* form, const GuiCalls& calls,
                                       const std::string& path, GuiShot& shot);

using GuiModule = hostscript::ScreenModule<GuiRunFunction, GuiScreenshotFunction>;
inline constexpr hostscript::ScreenModuleName kGuiModule{
    "OPTDESK_LEDGER_GUI", "libledger-host-gui.so", "ledger", "ledger_gui", "ledger host"};

}  // namespace ledgerhost
