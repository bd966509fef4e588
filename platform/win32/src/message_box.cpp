#include "win32/message_box.h"

#include <mutex>

namespace win32 {
namespace {

std::mutex userMutex;
MessageBoxUser boxUser;

int FirstButton(UINT type) { return (type & MB_TYPEMASK) >= MB_YESNOCANCEL ? IDYES : IDOK; }

// The owner is disabled while the box is open and enabled again however the box ends.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(HWND owner)
      : owner_(owner), wasDisabled_(owner != 0 ? EnableWindow(owner, FALSE) : TRUE) {}
  ~OwnerDisabled() {
    if (!wasDisabled_) EnableWindow(owner_, TRUE);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  HWND owner_;
  BOOL wasDisabled_;
};

}  // namespace

void SetMessageBoxUser(MessageBoxUser user) {
  std::lock_guard lock(userMutex);
  boxUser = std::move(user);
}

int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  UINT buttons = type & MB_TYPEMASK;
  if (buttons != MB_OK && buttons != MB_OKCANCEL && buttons != MB_YESNOCANCEL &&
      buttons != MB_YESNO) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  MessageBoxUser user;
  {
    std::lock_guard lock(userMutex);
    user = boxUser;
  }
  if (!user) return FirstButton(type);
  const MessageBoxParams params{IsWindow(owner) ? owner : 0, text, caption, type};
  OwnerDisabled disabled(params.owner);
  while (true) {
    MSG message;
    if (PeekMessage(&message)) {
      DispatchMessage(message);
      continue;
    }
    if (int answer = user(params); answer != 0) return answer;
  }
}

}  // namespace win32
