#pragma once
// What every host's screen module does around its own windows: one application object for the
// process, made by the module only when the host has none, drawing offscreen for screenshots, and
// writing a drawing to a PNG file.
#include <string>

#include "hostscript/screen_module.h"

class QPixmap;

// The module's entry points, looked up by name by the host.
#define HOST_GUI_EXPORT extern "C" __attribute__((visibility("default")))

namespace hostgui {

// Makes the application object unless one exists.
void ensure_application(int& argc, char** argv);
// The same for a screenshot: without an application yet, it draws offscreen, so nothing flashes
// on a desktop and no display is needed. `program` names the process to Qt.
void ensure_offscreen_application(const char* program);
// Writes the drawing into a PNG file; false with shot.error set when it cannot.
bool save_shot(const QPixmap& pixmap, const std::string& path, hostscript::ScreenShot& shot);
// Ends the application object if the module made it.
void shutdown_application();

}  // namespace hostgui
