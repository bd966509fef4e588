// A screen module with the entry points a host looks up, each leaving a trace the test reads.
#include <cstdlib>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT int fake_gui_run(int answer) { return answer + 1; }
FAKE_EXPORT bool fake_gui_screenshot(const std::string& path) { return path == "ok.png"; }
FAKE_EXPORT void fake_gui_shutdown() { setenv("FAKE_GUI_SHUT_DOWN", "1", 1); }
