/*
 * Holds the process-wide mouse pointer and calls the watcher only when the value actually changes.
 */
#include "com/screen.h"

namespace com {

void Screen::SetMousePointer(int pointer) {
  if (pointer == pointer_) return;
  pointer_ = pointer;
  if (watcher_) watcher_(pointer);
}

Screen& GetScreen() {
  static Screen screen;
  return screen;
}

}  // namespace com
