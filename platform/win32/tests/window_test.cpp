// Windows, messages, buttons, brushes and dialogs of the stand-in.
#include "win32/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "win32/dialog.h"

namespace {

using namespace win32;

// Records the messages a window's procedure sees.
struct Recorder {
  std::vector<UINT> messages;
  // Installs a procedure that records each message and then hands it to the procedure it replaces.
  // The old procedure is read by first setting an empty one. The new procedure keeps this, so the
  // recorder must outlive the window's use of it.
  WindowProc Hook(HWND window) {
    WindowProc previous = SetWindowProc(window, {});
    SetWindowProc(window, [this, previous](HWND w, UINT m, WPARAM wp, LPARAM lp) {
      messages.push_back(m);
      return previous(w, m, wp, lp);
    });
    return previous;
  }
};

TEST(WindowTest, ChildrenDieWithTheirParentFirst) {
  HWND top = CreateWindowEx(0, "frame", "top", WS_POPUP, 0, 0, 100, 100, 0, 0);
  HWND child = CreateWindowEx(0, "STATIC", "child", WS_CHILD, 0, 0, 10, 10, top, 5);
  std::vector<HWND> destroyed;
  for (HWND window : {top, child}) {
    WindowProc previous = SetWindowProc(window, {});
    // Each window's destruction is noted before its old procedure runs, which gives the order
    // checked below.
    SetWindowProc(window, [&destroyed, previous](HWND w, UINT m, WPARAM wp, LPARAM lp) {
      if (m == WM_DESTROY) destroyed.push_back(w);
      return previous(w, m, wp, lp);
    });
  }
  EXPECT_EQ(GetDlgItem(top, 5), child);
  EXPECT_TRUE(DestroyWindow(top));
  // The child gets WM_DESTROY before its parent.
  EXPECT_EQ(destroyed, (std::vector<HWND>{child, top}));
  EXPECT_FALSE(IsWindow(child));
  // Once destroyed, the handle is refused by both DestroyWindow and PostMessage.
  EXPECT_FALSE(DestroyWindow(top));
  EXPECT_FALSE(PostMessage(top, WM_USER, 0, 0));
}

TEST(WindowTest, MoveAndSizeAreReportedOnlyWhenTheyChange) {
  HWND window = CreateWindowEx(0, "frame", "", WS_POPUP, 10, 10, 100, 50, 0, 0);
  Recorder recorder;
  recorder.Hook(window);
  // Trace from 10,10 at 100x50. The first call moves nowhere and sends nothing. The second moves
  // to 20,10 (WM_MOVE). The third changes only the height, to 60 (WM_SIZE). The fourth changes
  // both, moving before sizing.
  SetWindowPos(window, 0, 10, 10, 0, 0, SWP_NOSIZE);
  SetWindowPos(window, 0, 20, 10, 0, 0, SWP_NOSIZE);
  SetWindowPos(window, 0, 0, 0, 100, 60, SWP_NOMOVE);
  SetWindowPos(window, 0, 30, 30, 120, 60, 0);
  EXPECT_EQ(recorder.messages, (std::vector<UINT>{WM_MOVE, WM_SIZE, WM_MOVE, WM_SIZE}));
  DestroyWindow(window);
}

TEST(WindowTest, ChildRectanglesAreRelativeToTheirParentAndOwnedPopupsAreNot) {
  HWND top = CreateWindowEx(0, "frame", "", WS_POPUP, 100, 50, 400, 300, 0, 0);
  HWND child = CreateWindowEx(0, "frame", "", WS_CHILD, 10, 20, 50, 30, top, 1);
  HWND grandchild = CreateWindowEx(0, "BUTTON", "", WS_CHILD, 5, 5, 10, 10, child, 2);
  HWND owned = CreateWindowEx(0, "frame", "", WS_POPUP, 300, 200, 50, 50, top, 0);
  RECT rect;
  GetWindowRect(grandchild, &rect);
  // The child sits at 100+10, 50+20 = 110,70 on screen and the grandchild 5,5 further, so it spans
  // 115,75 to 125,85. The owned popup keeps its own screen position.
  EXPECT_EQ(rect, (RECT{115, 75, 125, 85}));
  GetWindowRect(owned, &rect);
  EXPECT_EQ(rect, (RECT{300, 200, 350, 250}));
  POINT point{115, 75};
  // Mapping from the screen into the child subtracts the child's origin of 110,70, giving 5,5.
  MapWindowPoints(0, child, &point, 1);
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 5);
  GetClientRect(child, &rect);
  // The client rectangle starts at 0,0 and has the window's full size; no border is taken off.
  EXPECT_EQ(rect, (RECT{0, 0, 50, 30}));
  DestroyWindow(top);
  // An owned popup is destroyed with its owner.
  EXPECT_FALSE(IsWindow(owned));
}

TEST(WindowTest, ShowingAnotherThreadsWindowIsDoneByThatThreadWhenItTakesItsMessages) {
  HWND top = CreateWindowEx(0, "frame", "top", WS_POPUP, 0, 0, 100, 100, 0, 0);
  EXPECT_EQ(ShowWindow(top, SW_SHOW), FALSE);
  EXPECT_EQ(GetForegroundWindow(), top);
  // -1 marks that the worker's ShowWindow has not returned yet.
  std::atomic<BOOL> wasVisible{-1};
  std::thread worker([&] { wasVisible = ShowWindow(top, SW_HIDE); });
  while (HasMessageWaiting() == FALSE) std::this_thread::yield();
  // Until the owner takes its messages, the worker stays blocked and the window stays unchanged.
  EXPECT_EQ(wasVisible, -1);
  EXPECT_EQ(IsWindowVisible(top), TRUE);
  MSG message;
  // PeekMessage carries out the queued request while answering it, and returns FALSE because
  // nothing was posted.
  EXPECT_EQ(PeekMessage(&message), FALSE);  // done while answering, nothing posted
  worker.join();
  // The worker gets back the earlier visibility, and hiding the window also clears the foreground.
  EXPECT_EQ(wasVisible, TRUE);
  EXPECT_EQ(IsWindowVisible(top), FALSE);
  EXPECT_EQ(GetForegroundWindow(), 0u);
  DestroyWindow(top);
}

// Every change of a window is made by the thread that owns it: another thread's call waits until
// the owner takes its messages, so the owner's procedure never runs on a stranger's thread.
TEST(WindowTest, ChangesFromAnotherThreadAreMadeByTheOwner) {
  HWND top = CreateWindowEx(0, "frame", "top", WS_POPUP, 0, 0, 100, 100, 0, 0);
  HWND child = CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, top, 7);
  std::vector<std::thread::id> procedureThreads;
  WindowProc previous = SetWindowProc(top, {});
  // Records the thread of each message that reaches the top window.
  SetWindowProc(top, [&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
    procedureThreads.push_back(std::this_thread::get_id());
    return previous(w, m, wp, lp);
  });
  std::atomic<bool> done{false};
  std::thread worker([&] {
    SetWindowText(top, "changed");
    EnableWindow(top, FALSE);
    SetWindowPos(top, 0, 5, 5, 0, 0, SWP_NOSIZE);
    SetWindowLongPtr(child, GWL_ID, 8);
    DestroyWindow(child);
    done = true;
  });
  MSG message;
  // The owner keeps taking its messages so that each of the worker's calls can be made and can
  // return.
  while (!done) {
    PeekMessage(&message);
    std::this_thread::yield();
  }
  worker.join();
  EXPECT_EQ(GetWindowText(top), "changed");
  EXPECT_FALSE(IsWindowEnabled(top));
  // Only one message reached the procedure during the worker's five calls, and it ran on this
  // thread.
  EXPECT_EQ(procedureThreads,
            (std::vector<std::thread::id>{std::this_thread::get_id()}));  // WM_MOVE
  // The destroyed child is gone from the table and its parent's children.
  EXPECT_FALSE(IsWindow(child));
  // The id was changed from 7 to 8 before the child was destroyed, so the lookup uses 8.
  EXPECT_EQ(GetDlgItem(top, 8), 0u);
  EXPECT_TRUE(GetChildren(top).empty());
  DestroyWindow(top);
  // A destroyed handle is refused by SetWindowText and reads back as empty text.
  EXPECT_FALSE(SetWindowText(top, "gone"));
  EXPECT_EQ(GetWindowText(top), "");
}

TEST(WindowTest, ATopLevelWindowMayBeOwnedByAWindowOfAnotherProcessAChildMayNot) {
  // A handle that belongs to no window of this process.
  const HWND foreign = 0x7FFF0010;
  HWND owned = CreateWindowEx(0, "frame", "owned", WS_POPUP, 0, 0, 10, 10, foreign, 0);
  ASSERT_NE(owned, 0u);
  EXPECT_EQ(GetParent(owned), foreign);
  // A child with that parent is refused and gives 0.
  EXPECT_EQ(CreateWindowEx(0, "STATIC", "child", WS_CHILD, 0, 0, 10, 10, foreign, 1), 0u);
  EXPECT_TRUE(DestroyWindow(owned));
}

TEST(WindowTest, RegisteredMessagesByName) {
  UINT logoff = RegisterWindowMessage("VSHome::LogoffMessage");
  // Registered message numbers start at 0xC000. The same name in any letter case gives the same
  // number, and another name gives a different one.
  EXPECT_GE(logoff, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("vshome::logoffmessage"), logoff);
  EXPECT_NE(RegisterWindowMessage("another"), logoff);
}

TEST(WindowTest, PostedMessagesArriveInOrder) {
  HWND window = CreateWindowEx(0, "frame", "", WS_POPUP, 0, 0, 1, 1, 0, 0);
  Recorder recorder;
  recorder.Hook(window);
  PostMessage(window, WM_USER + 1, 0, 0);
  PostMessage(window, WM_USER + 2, 0, 0);
  // Posted messages wait in the queue until they are taken; dispatching them in a loop delivers
  // them in posting order.
  EXPECT_TRUE(recorder.messages.empty());
  MSG message;
  while (PeekMessage(&message)) DispatchMessage(message);
  EXPECT_EQ(recorder.messages, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  DestroyWindow(window);
}

TEST(WindowTest, Buttons) {
  HWND dialog = CreateWindowEx(0, "frame", "", WS_POPUP, 0, 0, 200, 100, 0, 0);
  std::vector<WPARAM> commands;
  WindowProc previous = SetWindowProc(dialog, {});
  SetWindowProc(dialog, [&commands, previous](HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) commands.push_back(wp);
    return previous(w, m, wp, lp);
  });
  HWND check =
      CreateWindowEx(0, "BUTTON", "Option", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 10, 10, dialog, 108);
  HWND push =
      CreateWindowEx(0, "BUTTON", "&Edit...", WS_CHILD | BS_PUSHBUTTON, 0, 0, 10, 10, dialog, 999);

  // Clicking the enabled auto checkbox checks it and sends its parent WM_COMMAND carrying the id
  // and BN_CLICKED.
  SendMessage(check, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 108), BST_CHECKED);
  EnableWindow(check, FALSE);
  SendMessage(check, BM_CLICK, 0, 0);  // a disabled box ignores the click
  EXPECT_EQ(IsDlgButtonChecked(dialog, 108), BST_CHECKED);
  // Only the first click reached the parent.
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(108, BN_CLICKED)}));

  SIZE plain, shielded;
  EXPECT_TRUE(SendMessage(push, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&plain)));
  SendMessage(push, BCM_SETSHIELD, 0, TRUE);
  SendMessage(push, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&shielded));
  // Trace: "&Edit..." shows 7 characters at 6 pixels each, plus 16, giving 58.
  EXPECT_EQ(plain.cx, 7 * 6 + 16);  // the mnemonic marker takes no room
  // The shield adds width only.
  EXPECT_GT(shielded.cx, plain.cx);
  EXPECT_EQ(shielded.cy, plain.cy);
  SIZE none;
  // A checkbox gives no ideal size.
  EXPECT_FALSE(SendMessage(check, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&none)));
  DestroyWindow(dialog);
}

TEST(WindowTest, BrushesAndFonts) {
  int before = LiveGdiObjects();
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  COLORREF color = 0;
  EXPECT_TRUE(GetBrushColor(white, &color));
  EXPECT_EQ(color, 0xFFFFFFu);
  HFONT font = CreateFont("MS Shell Dlg", 8);
  // A font is not a brush, so asking for its colour fails.
  EXPECT_FALSE(GetBrushColor(font, &color));
  EXPECT_TRUE(DeleteObject(white));
  // A deleted object cannot be deleted again, and deleting both objects brings the count back to
  // where it started.
  EXPECT_FALSE(DeleteObject(white));
  DeleteObject(font);
  EXPECT_EQ(LiveGdiObjects(), before);
}

TEST(DialogTest, ControlsExistWhenInitialisedAndTheFontDiesWithTheDialog) {
  DLGTEMPLATE page;
  page.style = WS_CHILD | DS_SETFONT;
  page.cx = 235;
  page.cy = 156;
  page.font = "MS Shell Dlg";
  page.pointSize = 8;
  page.items.push_back(
      {WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 18, 18, 198, 10, 108, "BUTTON", "Box"});
  int before = LiveGdiObjects();
  LPARAM seenParam = 0;
  bool boxExisted = false;
  // The box already exists by WM_INITDIALOG, whose lParam is the 42 passed as the last argument.
  HWND dialog = CreateDialogIndirectParam(
      page, 0,
      [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
        if (message != WM_INITDIALOG) return 0;
        seenParam = lParam;
        boxExisted = GetDlgItem(window, 108) != 0;
        return 1;
      },
      42);
  EXPECT_EQ(seenParam, 42);
  EXPECT_TRUE(boxExisted);
  RECT rect;
  GetWindowRect(GetDlgItem(dialog, 108), &rect);
  // Trace: x of 18 gives 27; y of 18 gives 29.25, cut to 29; width 198 gives 297, so right is 324;
  // height 10 gives 16.25, cut to 16, so bottom is 45.
  EXPECT_EQ(rect, (RECT{27, 29, 324, 45}));  // 6 x 13 pixels for 4 x 8 units
  // The one extra object is the font that DS_SETFONT made, and destroying the dialog frees it.
  EXPECT_EQ(LiveGdiObjects(), before + 1);
  DestroyWindow(dialog);
  EXPECT_EQ(LiveGdiObjects(), before);
}

// A dialog that ends itself while it initialises frees its font all the same, and is not answered
// as a dialog.
TEST(DialogTest, DestroyedWhileItInitialisesLeaksNothing) {
  DLGTEMPLATE page;
  page.style = WS_VISIBLE;
  page.font = "MS Shell Dlg";
  page.pointSize = 8;
  page.items.push_back({WS_CHILD | BS_PUSHBUTTON, 0, 0, 0, 50, 14, IDOK, "BUTTON", "OK"});
  const int before = LiveGdiObjects();
  HWND dialog = CreateDialogIndirectParam(
      page, 0,
      [](HWND window, UINT message, WPARAM, LPARAM) -> INT_PTR {
        // The dialog destroys itself from WM_INITDIALOG.
        if (message == WM_INITDIALOG) DestroyWindow(window);
        return message == WM_INITDIALOG ? 1 : 0;
      },
      0);
  // Creation then returns 0 instead of the destroyed handle.
  EXPECT_EQ(dialog, 0u);
  EXPECT_EQ(LiveGdiObjects(), before);
}

}  // namespace
