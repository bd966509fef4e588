#pragma once
// The fund host's windows on screen live in a module of their own (fund-host-gui), loaded only
// when a window is drawn, so that the scripted host never needs Qt. These are its entry points,
// looked up by name.
#include <string>

#include "hostscript/screen_module.h"
#include "ui/window.h"

namespace fundhost {

// Shows the sign-in form, then w_main as the main window until it closes; returns the exit code.
using GuiRunFunction = int (*)(int& argc, char** argv);
using GuiShot = hostscript::ScreenShot;
// Draws the window offscreen into a PNG file; false with shot.error set when it cannot.
using GuiScreenshotFunction = bool (*)(ui::Window& window, const std::string& path, GuiShot& shot);

using GuiModule = hostscript::ScreenModule<GuiRunFunction, GuiScreenshotFunction>;
inline constexpr hostscript::ScreenModuleName kGuiModule{"OPTDESK_FUND_GUI", "libfund-host-gui.so",
                                                         "fund", "fund_gui", "fund host"};

}  // namespace fundhost
