// The platform's message box: modal over its owner, dispatching posted messages while it waits.
#include "win32/message_box.h"

#include <gtest/gtest.h>

namespace win32 {
namespace {

TEST(MessageBoxTest, DispatchesWhileOpenAndGivesTheOwnerBack) {
  HWND owner = CreateWindowEx(0, "frame", "", WS_POPUP, 0, 0, 100, 100, 0, 0);
  HWND other = CreateWindowEx(0, "frame", "", WS_POPUP, 0, 0, 100, 100, 0, 0);
  HWND child = CreateWindowEx(0, "frame", "", WS_CHILD, 0, 0, 10, 10, owner, 1);
  std::vector<std::pair<HWND, UINT>> seen;
  for (HWND window : {owner, other, child}) {
    SetWindowProc(window, [&seen](HWND w, UINT m, WPARAM, LPARAM) {
      seen.emplace_back(w, m);
      return 0;
    });
  }
  int asked = 0;
  bool ownerEnabled = true;
  MessageBoxParams shown;
  SetMessageBoxUser([&](const MessageBoxParams& box) {
    shown = box;
    ownerEnabled = IsWindowEnabled(owner) != 0;
    // First: something happens while the box is open; then the answer.
    if (++asked == 1) {
      PostMessage(HWND_BROADCAST, WM_USER + 7, 0, 0);
      return 0;
    }
    return IDNO;
  });
  EXPECT_EQ(MessageBox(owner, "Leave?", "Page", MB_YESNO | MB_ICONQUESTION), IDNO);
  SetMessageBoxUser({});
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(shown.text, "Leave?");
  EXPECT_EQ(shown.caption, "Page");
  EXPECT_EQ(shown.type, MB_YESNO | MB_ICONQUESTION);
  // The broadcast reached the top-level windows only.
  EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{owner, WM_USER + 7}, {other, WM_USER + 7}}));
  DestroyWindow(owner);
  DestroyWindow(other);
}

// A question nobody answers is never a Yes: the test that forgot its user fails with the box's
// text; any other build answers the button that confirms nothing. A note just shows.
TEST(MessageBoxTest, WithoutAUserNoQuestionIsConfirmed) {
  EXPECT_EQ(MessageBox(0, "x", "y", MB_OK), IDOK);
  try {
    MessageBox(0, "重新启动?", "提示", MB_YESNO | MB_ICONQUESTION);
    ADD_FAILURE() << "answered";
  } catch (const UnansweredQuestion& e) {
    EXPECT_NE(std::string(e.what()).find("重新启动?"), std::string::npos) << e.what();
  }
  EXPECT_THROW(MessageBox(0, "x", "y", MB_OKCANCEL), UnansweredQuestion);
  const struct {
    UINT type;
    int answer;
  } cases[] = {{MB_OK, IDOK},
               {MB_OKCANCEL, IDCANCEL},
               {MB_YESNO | MB_ICONQUESTION, IDNO},
               {MB_YESNOCANCEL, IDCANCEL}};
  for (const auto& c : cases) EXPECT_EQ(SafeButton(c.type), c.answer) << c.type;
  EXPECT_EQ(MessageBox(0, "x", "y", 0x2 /* abort, retry, ignore */), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace win32
