#pragma once
// The screen object's mouse pointer, which the runtime's host may watch.
#include <functional>

namespace com {

inline constexpr int vbDefault = 0;
inline constexpr int vbHourglass = 11;

class Screen {
 public:
  int MousePointer() const { return pointer_; }
  // Setting the value it already has does not notify.
  void SetMousePointer(int pointer);
  void OnMousePointer(std::function<void(int)> watcher) { watcher_ = std::move(watcher); }

 private:
  int pointer_ = vbDefault;
  std::function<void(int)> watcher_;
};

Screen& GetScreen();

}  // namespace com
