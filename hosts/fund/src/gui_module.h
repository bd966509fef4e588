#pragma once
// The fund host's windows on screen live in a module of their own (fund-host-gui), loaded only
// when a window is drawn, so that the scripted host never needs Qt. These are its entry points,
// looked up by name.
#include <memory>
#include <string>

#include "ui/window.h"

namespace fundhost {

// Shows the sign-in form, then w_main as the main window until it closes; returns the exit code.
using GuiRunFunction = int (*)(int& argc, char** argv);
// What drawing a window into a file gave: its size in pixels, or the reason it failed.
struct GuiShot {
  int width = 0, height = 0;
  std::string error;
};
// Draws the window offscreen into a PNG file; false with shot.error set when it cannot.
using GuiScreenshotFunction = bool (*)(ui::Window& window, const std::string& path, GuiShot& shot);
// Ends what the module started (its application object).
using GuiShutdownFunction = void (*)();

class GuiModule {
 public:
  // Null with the reason in error when the module cannot be loaded.
  static std::unique_ptr<GuiModule> load(std::string& error);
  ~GuiModule();

  int run(int& argc, char** argv) { return run_(argc, argv); }
  bool screenshot(ui::Window& window, const std::string& path, GuiShot& shot) {
    return screenshot_(window, path, shot);
  }

 private:
  GuiModule() = default;
  GuiRunFunction run_ = nullptr;
  GuiScreenshotFunction screenshot_ = nullptr;
  GuiShutdownFunction shutdown_ = nullptr;
};

}  // namespace fundhost
