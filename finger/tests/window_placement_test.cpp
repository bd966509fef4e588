// Where the elevation button goes for a given Cancel button, and how the sheet is centred.
#include "sheet/window_placement.h"

#include <gtest/gtest.h>

namespace {

using win32::RECT;

// Each case checks two separate functions. MirroredRect flips Cancel across the client width:
// 374-367=7 and 374-292=82 give {7,295,82,318}. ElevationButtonSize keeps Cancel's height and adds
// the difference of the ideal widths to Cancel's width: 75+(78-52)=101. A negative difference
// shrinks it: 75+(40-52)=63.
TEST(ElevationButtonPlacement, MirrorsCancelAndWidensByTheIdealDifference) {
  struct Case {
    const char* name;
    RECT cancel;
    win32::LONG clientWidth;
    win32::LONG idealButton, idealCancel;
    RECT created;      // before sizing
    win32::SIZE size;  // after sizing
  };
  static constexpr Case kCases[] = {
      {"English sheet", {292, 295, 367, 318}, 374, 78, 52, {7, 295, 82, 318}, {101, 23}},
      {"German text is wider", {292, 295, 367, 318}, 374, 114, 52, {7, 295, 82, 318}, {137, 23}},
      {"button ideally narrower than Cancel",
       {292, 295, 367, 318},
       374,
       40,
       52,
       {7, 295, 82, 318},
       {63, 23}},
      {"Cancel not at the right edge",
       {200, 10, 260, 40},
       400,
       60,
       60,
       {140, 10, 200, 40},
       {60, 30}},
      {"wider sheet", {307, 295, 382, 318}, 389, 96, 52, {7, 295, 82, 318}, {119, 23}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Gui::Settings::MirroredRect(c.cancel, c.clientWidth), c.created);
    win32::SIZE size = Gui::Settings::ElevationButtonSize(c.cancel, c.idealButton, c.idealCancel);
    EXPECT_EQ(size.cx, c.size.cx);
    EXPECT_EQ(size.cy, c.size.cy);
  }
}

// Each test sees a 1000x700 work area. TearDown destroys every window Make created, including the
// parents made inside case loops, and then sets the work area back to 1024x728.
class CenterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { win32::SetWorkArea(RECT{0, 0, 1000, 700}); }
  void TearDown() override {
    for (win32::HWND window : created_) win32::DestroyWindow(window);
    win32::SetWorkArea(RECT{0, 0, 1024, 728});
  }
  win32::HWND Make(win32::DWORD style, RECT at, win32::HWND parent = 0) {
    win32::HWND window = win32::CreateWindowEx(0, "test", "", style, at.left, at.top,
                                               at.right - at.left, at.bottom - at.top, parent, 0);
    created_.push_back(window);
    return window;
  }
  std::vector<win32::HWND> created_;
};

TEST_F(CenterWindowTest, OverTheParentWithinTheWorkArea) {
  struct Case {
    const char* name;
    RECT parent;  // empty: no parent
    RECT expected;
  };
  // The sheet is 300x150. Over {100,100,500,400} the centre (300,250) gives {150,175,450,325}.
  // Over {-200,600,100,900} it would land at {-200,675,100,825}, so it is pushed right and up to
  // fit. With no parent it is centred on the work area.
  static constexpr Case kCases[] = {
      {"centred over its parent", {100, 100, 500, 400}, {150, 175, 450, 325}},
      {"kept inside the work area", {-200, 600, 100, 900}, {0, 550, 300, 700}},
      {"no parent: the work area", {0, 0, 0, 0}, {350, 275, 650, 425}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A zero right edge means no parent, so the empty case passes 0 instead of making a window.
    win32::HWND parent = c.parent.right > 0 ? Make(win32::WS_POPUP, c.parent) : 0;
    win32::HWND sheet = Make(win32::WS_POPUP, {0, 0, 300, 150}, parent);
    Gui::Settings::CenterWindow(sheet, parent);
    RECT at;
    win32::GetWindowRect(sheet, &at);
    EXPECT_EQ(at, c.expected);
  }
}

// The 200x100 sheet is centred on (1100,750) and ends at {1000,700,1200,800}. That is outside the
// 1000x700 work area, and it stays there because the parent is a child window.
TEST_F(CenterWindowTest, ChildParentIsNotClampedToTheWorkArea) {
  win32::HWND top = Make(win32::WS_POPUP, {900, 600, 1300, 900});
  win32::HWND child = Make(win32::WS_CHILD, {0, 0, 400, 300}, top);
  win32::HWND sheet = Make(win32::WS_POPUP, {0, 0, 200, 100}, child);
  Gui::Settings::CenterWindow(sheet, child);
  RECT at;
  win32::GetWindowRect(sheet, &at);
  EXPECT_EQ(at, (RECT{1000, 700, 1200, 800}));
}

}  // namespace
