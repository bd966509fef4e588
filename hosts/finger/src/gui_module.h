#pragma once
// The control centre's windows on screen live in a module of their own (finger-host-gui), loaded
// only when something is drawn, so that the scripted host never needs Qt. These are its entry
// points, looked up by name.
#include <functional>
#include <string>
#include <vector>

#include "hostscript/screen_module.h"
#include "win32/window.h"

namespace fingerhost {

// What the control centre's window asks of the host.
struct GuiCalls {
  // Whether System Settings are offered, as the settings object says; empty with the reason in
  // the string when it could not be asked.
  std::function<bool(std::string& error)> available;
  // Runs Show over the control centre's window; what failed, or "".
  std::function<std::string()> show;
  // The registry values the module wrote during the last Show, one line each.
  std::function<std::vector<std::string>()> written;
  // Set only in the elevated server process: serves its client until the client lets go, while
  // the module shows each sheet that opens meanwhile; false when it was not started as a server.
  std::function<bool()> serve;
};

using GuiShot = hostscript::ScreenShot;

using GuiRunFunction = int (*)(int& argc, char** argv, const GuiCalls& calls);
// Draws a window of the stand-in (0: the control centre's window) offscreen into a PNG file.
using GuiScreenshotFunction = bool (*)(win32::HWND window, const GuiCalls& calls,
                                       const std::string& path, GuiShot& shot);

using GuiModule = hostscript::ScreenModule<GuiRunFunction, GuiScreenshotFunction>;
inline constexpr hostscript::ScreenModuleName kGuiModule{
    "OPTDESK_FINGER_GUI", "libfinger-host-gui.so", "finger", "finger_gui", "control centre"};

}  // namespace fingerhost
