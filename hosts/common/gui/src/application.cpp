/*
 * Keeps one QApplication per process, making it only when none exists and recording it in
 * made_here. Shutdown therefore deletes only an application this module made.
 */
#include "hostgui/application.h"

#include <QApplication>
#include <QPixmap>

namespace hostgui {
namespace {

QApplication* made_here = nullptr;

}  // namespace

void ensure_application(int& argc, char** argv) {
  // An application the host made is left in made_here as null and never deleted here.
  if (!QApplication::instance()) made_here = new QApplication(argc, argv);
}

void ensure_offscreen_application(const char* program) {
  // Qt keeps argc and argv for the application's life.
  static int argc = 1;
  // Static, so argv[0] stays valid for as long as the application lives.
  static std::string name;
  static char* argv[] = {nullptr, nullptr};
  if (QApplication::instance()) return;
  name = program;
  argv[0] = name.data();
  // Set before the application is made, since Qt picks its platform at construction.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ensure_application(argc, argv);
}

bool save_shot(const QPixmap& pixmap, const std::string& path, hostscript::ScreenShot& shot) {
  if (!pixmap.save(QString::fromStdString(path), "PNG")) {
    shot.error = "cannot write " + path;
    return false;
  }
  // The size is filled only after a successful write.
  shot.width = pixmap.width();
  shot.height = pixmap.height();
  return true;
}

void shutdown_application() {
  delete made_here;
  // Reset so that a second call deletes nothing.
  made_here = nullptr;
}

}  // namespace hostgui
