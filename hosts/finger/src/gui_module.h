#pragma once
// The control centre's windows on screen live in a module of their own (finger-host-gui), loaded
// only when something is drawn, so that the scripted host never needs Qt. These are its entry
// points, looked up by name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
};

struct GuiShot {
  int width = 0, height = 0;
  std::string error;
};

using GuiRunFunction = int (*)(int& argc, char** argv, const GuiCalls& calls);
// Draws a window of the stand-in (0: the control centre's window) offscreen into a PNG file.
using GuiScreenshotFunction = bool (*)(win32::HWND window, const GuiCalls& calls, const std::string& path,
                                       GuiShot& shot);
using GuiShutdownFunction = void (*)();

class GuiModule {
 public:
  static std::unique_ptr<GuiModule> Load(std::string& error);
  ~GuiModule();

  int Run(int& argc, char** argv, const GuiCalls& calls) { return run_(argc, argv, calls); }
  bool Screenshot(win32::HWND window, const GuiCalls& calls, const std::string& path, GuiShot& shot) {
    return screenshot_(window, calls, path, shot);
  }

 private:
  GuiModule() = default;
  GuiRunFunction run_ = nullptr;
  GuiScreenshotFunction screenshot_ = nullptr;
  GuiShutdownFunction shutdown_ = nullptr;
};

}  // namespace fingerhost
