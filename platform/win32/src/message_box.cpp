/*
 * Shows message boxes through a hook. A registered MessageBoxUser is asked for the answer while
 * pending window messages keep being dispatched. Without a hook, the box answers at once with its
 * safest button.
 */
#include "win32/message_box.h"

#include <mutex>

namespace win32 {
namespace {

std::mutex userMutex;
MessageBoxUser boxUser;

// The owner is disabled while the box is open and enabled again however the box ends.
class OwnerDisabled {
 public:
  // EnableWindow answers whether the window was already disabled, so only an owner this object
  // disabled is enabled again. No owner counts as already disabled.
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

int SafeButton(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
      return IDNO;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
      return IDCANCEL;
    default:
      return IDOK;
  }
}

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
  if (!user) {
#ifdef OPTDESK_TEST_BUILD
    if (buttons != MB_OK)
      throw UnansweredQuestion("a question nobody answers: \"" + caption + "\" \"" + text + "\"");
#endif
    return SafeButton(type);
  }
  const MessageBoxParams params{IsWindow(owner) ? owner : 0, text, caption, type};
  OwnerDisabled disabled(params.owner);
  while (true) {
    MSG message;
    if (PeekMessage(&message)) {
      DispatchMessage(message);
      continue;
    }
    // A zero answer means the user has not decided yet, so the loop dispatches pending messages
    // and asks again.
    if (int answer = user(params); answer != 0) return answer;
  }
}

}  // namespace win32
