#pragma once
// A host's windows on screen live in a module of their own, loaded only when something is drawn,
// so that the scripted host never needs Qt. Every host loads its module the same way; only the
// names differ.
#include <memory>
#include <string>

namespace hostscript {

// Where a host's screen module is and what it exports.
struct ScreenModuleName {
  const char* environment;  // a variable that names another module file
  const char* file;         // the module's file, beside the program in the build tree
  const char* component;    // its folder in an installed tree: lib/optdesk/COMPONENT/
  const char* prefix;       // entry points PREFIX_run, PREFIX_screenshot, PREFIX_shutdown
  const char* description;  // "PATH is not the DESCRIPTION" when an entry point is missing
};

// What drawing into a file gave: its size in pixels, or the reason it failed.
struct ScreenShot {
  int width = 0, height = 0;
  std::string error;
};

// A desktop to show windows on, or a Qt platform chosen on purpose (offscreen, vnc...).
bool display_available();

// The opened module's three entry points, untyped.
struct ScreenEntryPoints {
  void* run = nullptr;
  void* screenshot = nullptr;
  void (*shutdown)() = nullptr;
};

// Opens the module (never closed: Qt's objects must outlive every window it drew); false with
// the reason in error when it cannot be opened or lacks an entry point.
bool open_screen_module(const ScreenModuleName& name, ScreenEntryPoints& entry, std::string& error);

// The loaded module with its entry points typed as the host declares them; its end ends what the
// module started (its application object).
template <typename RunFunction, typename ScreenshotFunction>
class ScreenModule {
 public:
  // Null with the reason in error when the module cannot be loaded.
  static std::unique_ptr<ScreenModule> load(const ScreenModuleName& name, std::string& error) {
    ScreenEntryPoints entry;
    if (!open_screen_module(name, entry, error)) return nullptr;
    return std::unique_ptr<ScreenModule>(new ScreenModule(entry));
  }
  ~ScreenModule() { shutdown_(); }
  ScreenModule(const ScreenModule&) = delete;
  ScreenModule& operator=(const ScreenModule&) = delete;

  template <typename... Args>
  int run(Args&&... args) {
    return run_(std::forward<Args>(args)...);
  }
  template <typename... Args>
  bool screenshot(Args&&... args) {
    return screenshot_(std::forward<Args>(args)...);
  }

 private:
  explicit ScreenModule(const ScreenEntryPoints& entry)
      : run_(reinterpret_cast<RunFunction>(entry.run)),
        screenshot_(reinterpret_cast<ScreenshotFunction>(entry.screenshot)),
        shutdown_(entry.shutdown) {}

  RunFunction run_;
  ScreenshotFunction screenshot_;
  void (*shutdown_)();
};

}  // namespace hostscript
