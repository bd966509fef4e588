// The modal property sheet: callbacks, buttons, page notifications and page handles.
#include "win32/prsht.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace {

using namespace win32;

// Log shared by the sheet callback, the page callbacks and the page procedures. SetUp clears it,
// and tests compare its exact order, so every entry pushed here is part of an expectation.
std::vector<std::string> events;

// Sheet callback. On PSCB_PRECREATE, lParam points at the sheet's dialog template, which is logged
// for DS_CONTEXTHELP and then edited in place. On PSCB_INITIALIZED it logs whether the OK button
// already exists. Other messages are ignored.
int Callback(HWND sheet, UINT message, LPARAM lParam) {
  if (message == PSCB_PRECREATE) {
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(lParam);
    events.push_back(std::string("precreate contexthelp=") +
                     ((dialog->style & DS_CONTEXTHELP) != 0 ? "1" : "0"));
    // Clearing the bit writes through the pointer, so the change reaches the template the sheet is
    // built from.
    dialog->style &= ~DS_CONTEXTHELP;
  } else if (message == PSCB_INITIALIZED) {
    events.push_back("initialized ok=" + std::to_string(GetDlgItem(sheet, IDOK) != 0));
  }
  return 0;
}

// Logs "<title> create" or "<title> release". The first test expects create only for pages that
// were shown, but release for every page, including one never opened.
unsigned PageCallback(void*, unsigned message, PROPSHEETPAGE* page) {
  events.push_back(page->pszTitle + (message == PSPCB_CREATE ? " create" : " release"));
  return 1;
}

class PropertySheetTest : public ::testing::Test {
 protected:
  // The log starts empty for each test. Every page points at pageTemplate_, so it must live as
  // long as the fixture's pages.
  void SetUp() override {
    events.clear();
    pageTemplate_.cx = 100;
    pageTemplate_.cy = 50;
  }
  // Clears the idle hook, so a hook that captured a finished test's locals by reference is never
  // called again.
  void TearDown() override { SetIdleHook({}); }

  // A page that records its notifications and may refuse to be left.
  HPROPSHEETPAGE Page(const std::string& title, bool refuseToLeave = false) {
    PROPSHEETPAGE page;
    page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE | PSP_USECALLBACK;
    page.pResource = &pageTemplate_;
    page.pszTitle = title;
    page.pfnCallback = &PageCallback;
    // The procedure captures title and refuseToLeave by value because it outlives this call. Any
    // WM_NOTIFY code it does not name is logged as " reset".
    page.pfnDlgProc = [title, refuseToLeave](HWND window, UINT message, WPARAM,
                                             LPARAM lParam) -> INT_PTR {
      if (message == WM_INITDIALOG) events.push_back(title + " init");
      if (message != WM_NOTIFY) return 0;
      int code = reinterpret_cast<NMHDR*>(lParam)->code;
      events.push_back(title + (code == PSN_SETACTIVE     ? " setactive"
                                : code == PSN_KILLACTIVE  ? " killactive"
                                : code == PSN_APPLY       ? " apply"
                                : code == PSN_QUERYCANCEL ? " querycancel"
                                                          : " reset"));
      // Setting DWL_MSGRESULT to TRUE on PSN_KILLACTIVE is how the page refuses to be left. The
      // refusal test relies on it to keep the sheet open after OK.
      if (code == PSN_KILLACTIVE && refuseToLeave) SetWindowLongPtr(window, DWL_MSGRESULT, TRUE);
      return 1;
    };
    return CreatePropertySheetPage(page);
  }

  // Runs the sheet with these actions, one for each time the loop waits.
  INT_PTR Run(PROPSHEETHEADER header, std::deque<std::function<void(HWND)>> actions) {
    // The hook captures the deque by reference, which holds because PropertySheet runs to
    // completion inside Run. Each wait runs the front action on the current sheet. Once none are
    // left the hook returns false, which, as the cancelled-close test shows, ends the sheet with
    // result 0.
    SetIdleHook([&actions] {
      if (actions.empty()) return false;
      actions.front()(ActiveModalSheet());
      // Popping after the call means a throwing action leaves PropertySheet with that action still
      // queued.
      actions.pop_front();
      return true;
    });
    return PropertySheet(header);
  }

  DLGTEMPLATE pageTemplate_;
};

TEST_F(PropertySheetTest, OkAppliesEveryCreatedPageAndDestroysAllHandles) {
  PROPSHEETHEADER header;
  header.dwFlags = PSH_USECALLBACK | PSH_NOAPPLYNOW;
  header.pfnCallback = &Callback;
  header.pszCaption = "Settings";
  // There are three pages, but only one and two are ever shown, so three gets no create, init or
  // apply, only a release.
  header.phpage = {Page("one"), Page("two"), Page("three")};
  int livePages = LivePropertySheetPages();
  std::string caption;
  bool applyShown = true;
  INT_PTR result =
      Run(header, {[&](HWND sheet) {
                     caption = GetWindowText(sheet);
                     applyShown = GetDlgItem(sheet, IDC_APPLYNOW) != 0;
                     // The post moves to page two on the next pass. Page one then logs killactive,
                     // and page two logs create, init and setactive, before the second action
                     // presses OK.
                     PostMessage(sheet, PSM_SETCURSEL, 1, 0);
                   },
                   [](HWND sheet) { PostMessage(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0); }});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(caption, "Settings");
  EXPECT_FALSE(applyShown);
  EXPECT_EQ(events,
            (std::vector<std::string>{"precreate contexthelp=1", "initialized ok=1", "one create",
                                      "one init", "one setactive", "one killactive", "two create",
                                      "two init", "two setactive", "two killactive", "one apply",
                                      "two apply", "one release", "two release", "three release"}));
  // The count falls by 3, so all three handles, the never-created page included, are destroyed
  // when the sheet ends.
  EXPECT_EQ(LivePropertySheetPages(), livePages - 3);
}

TEST_F(PropertySheetTest, APageThatRefusesToGoKeepsTheSheetOpen) {
  PROPSHEETHEADER header;
  header.pszCaption = "Settings";
  header.phpage = {Page("one", true)};
  int waits = 0;
  // The first OK is refused by the page's killactive, so the loop waits again. The second action
  // cancels, giving result 0, one reset and no apply.
  INT_PTR result = Run(header, {[&](HWND sheet) {
                                  ++waits;
                                  PostMessage(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
                                },
                                [&](HWND sheet) {
                                  ++waits;
                                  PostMessage(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
                                }});
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(events.back(), "one release");
  EXPECT_EQ(std::count(events.begin(), events.end(), "one reset"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "one apply"), 0);
}

TEST_F(PropertySheetTest, WithoutUserInputTheSheetClosesAsCancelled) {
  PROPSHEETHEADER header;
  header.dwFlags = PSH_PROPTITLE;
  header.pszCaption = "Printer";
  header.phpage = {Page("one")};
  std::string caption;
  // The hook reads the caption on the first wait and returns false, so the sheet closes with no
  // button pressed.
  SetIdleHook([&caption] {
    caption = GetWindowText(ActiveModalSheet());
    return false;
  });
  EXPECT_EQ(PropertySheet(header), 0);
  // PSH_PROPTITLE prefixes the header caption with "Properties for ".
  EXPECT_EQ(caption, "Properties for Printer");
  EXPECT_EQ(ActiveModalSheet(), 0u);
}

TEST_F(PropertySheetTest, ParentIsDisabledWhileTheSheetRuns) {
  HWND parent = CreateWindowEx(0, "frame", "", WS_POPUP, 0, 0, 100, 100, 0, 0);
  PROPSHEETHEADER header;
  header.hwndParent = parent;
  header.phpage = {Page("one")};
  bool enabledWhileOpen = true;
  // The action runs while the loop waits, so it sees the parent disabled. After return the parent
  // must be enabled again.
  Run(header, {[&](HWND) { enabledWhileOpen = IsWindowEnabled(parent); }});
  EXPECT_FALSE(enabledWhileOpen);
  EXPECT_TRUE(IsWindowEnabled(parent));
  DestroyWindow(parent);
}

// However the run ends early (someone else destroys the sheet's window, or a handler throws out
// of the loop), it ends at once, gives the parent back and destroys the pages.
TEST_F(PropertySheetTest, AnEarlyEndLeavesNothingBehind) {
  struct Case {
    const char* name;
    std::function<void(HWND)> action;
    bool throws;
  };
  const Case cases[] = {
      {"window destroyed by another", [](HWND sheet) { DestroyWindow(sheet); }, false},
      {"a handler throws", [](HWND) { throw std::runtime_error("handler failed"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    HWND parent = CreateWindowEx(0, "frame", "", WS_POPUP, 0, 0, 100, 100, 0, 0);
    PROPSHEETHEADER header;
    header.hwndParent = parent;
    header.phpage = {Page("one"), Page("two")};
    int livePages = LivePropertySheetPages();
    int waits = 0;
    // The second action only counts. waits staying at 1 proves the loop stopped right after the
    // first action instead of waiting once more.
    std::deque<std::function<void(HWND)>> actions = {[&](HWND sheet) {
                                                       ++waits;
                                                       c.action(sheet);
                                                     },
                                                     [&](HWND) { ++waits; }};
    // Starts at -1 because a thrown run never assigns it. Only the destroyed-window case checks
    // it.
    INT_PTR result = -1;
    bool thrown = false;
    try {
      result = Run(header, actions);
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    EXPECT_EQ(thrown, c.throws);
    if (!c.throws) {
      EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(ActiveModalSheet(), 0u);
    EXPECT_TRUE(IsWindowEnabled(parent));
    // Both page handles must be gone, whichever way the run ended.
    EXPECT_EQ(LivePropertySheetPages(), livePages - 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "one apply"), 0);
    DestroyWindow(parent);
  }
}

TEST_F(PropertySheetTest, UnknownPageHandleIsRefused) {
  HPROPSHEETPAGE gone = Page("gone");
  // Destroying the handle first makes it unknown to PropertySheet, which refuses the header with
  // -1.
  DestroyPropertySheetPage(gone);
  PROPSHEETHEADER header;
  header.phpage = {gone};
  EXPECT_EQ(PropertySheet(header), -1);
}

}  // namespace
