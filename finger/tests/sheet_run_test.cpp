// A whole settings run through the built module: what the sheet made is gone afterwards, and the
// General page's value is written only after OK.
#include <gtest/gtest.h>

#include <deque>

#include "../../hosts/finger/plugins/sample_plugins.h"
#include "infzr2/framework.h"
#include "infzr2/gui.h"
#include "registry_fixture.h"
#include "win32/module.h"
#include "win32/prsht.h"
#include "win32/registry.h"
#include "win32/sync.h"

extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);

namespace {

class SheetRunTest : public win32::test::RegistryFixture {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(infzr2::LoadModule(SAMPLE_PLUGINS, &error)) << error;
    ASSERT_TRUE(infzr2::LoadModule(FINGER_MODULE, &error)) << error;
    win32::HMODULE samples = win32::LoadLibraryEx(SAMPLE_PLUGINS, 0);
    auto set =
        reinterpret_cast<sample_plugins::Set>(win32::GetProcAddress(samples, sample_plugins::kSet));
    set("A", "pages", "A1,A2");
  }

  // Shows the sheet and answers each wait of its modal loop with the next action.
  void ShowWith(std::deque<std::function<void(win32::HWND)>> actions) {
    win32::SetIdleHook([&actions] {
      if (actions.empty()) return false;
      actions.front()(win32::ActiveModalSheet());
      actions.pop_front();
      return true;
    });
    struct Unhook {
      ~Unhook() { win32::SetIdleHook({}); }
    } unhook;
    FacePtr<Gui::PropertySheetExtension> settings(
        static_cast<Gui::PropertySheetExtension*>(Object_CreateObject_2_zr2(
            L"CID_Gui::Settings::System", L"IID_Gui::PropertySheetExtension")));
    settings->Show(0);
  }

  static std::optional<win32::DWORD> Stored() {
    win32::DWORD value = 0;
    if (win32::RegGetDword(win32::HKEY_CURRENT_USER, "SOFTWARE\\Vigil Suite\\Control Center\\1.0",
                           "ShowOnStartup", &value) != win32::ERROR_SUCCESS) {
      return std::nullopt;
    }
    return value;
  }
};

TEST_F(SheetRunTest, NothingOfTheSheetOutlivesIt) {
  win32::RegSetString(win32::HKEY_LOCAL_MACHINE,
                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "VSZRLauncher", "x");
  int gdiObjects = win32::LiveGdiObjects();
  int pages = win32::LivePropertySheetPages();
  int seenPages = 0;
  ShowWith({[&](win32::HWND sheet) {
              seenPages =
                  static_cast<int>(win32::SendMessage(sheet, win32::PSM_GETPAGECOUNT, 0, 0));
              win32::PostMessage(sheet, win32::PSM_SETCURSEL, 2, 0);
            },
            [](win32::HWND sheet) {
              win32::PostMessage(sheet, win32::PSM_PRESSBUTTON, win32::PSBTN_OK, 0);
            }});
  EXPECT_EQ(seenPages, 3);
  EXPECT_EQ(win32::LiveGdiObjects(), gdiObjects);
  EXPECT_EQ(win32::LivePropertySheetPages(), pages);
  EXPECT_EQ(Stored(), 1u);
}

TEST_F(SheetRunTest, OnlyOkStoresTheOption) {
  win32::RegSetString(win32::HKEY_LOCAL_MACHINE,
                      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "VSZRLauncher", "x");
  ShowWith({[](win32::HWND sheet) {
    win32::PostMessage(sheet, win32::PSM_PRESSBUTTON, win32::PSBTN_CANCEL, 0);
  }});
  EXPECT_EQ(Stored(), std::nullopt);
  ShowWith({});  // the loop closes the sheet as Cancel when no action comes
  EXPECT_EQ(Stored(), std::nullopt);
}

// The elevation button follows Cancel on every move of the sheet, not only when it is made: a
// later move puts it back in place, at its size, with Cancel's current font, and shows it.
TEST_F(SheetRunTest, EveryMoveOfTheSheetPlacesTheElevationButtonAgain) {
  win32::HFONT laterFont = win32::CreateFont("Tahoma", 9);
  win32::RECT placed{}, moved{}, sheetBefore{}, sheetAfter{};
  win32::BOOL visible = win32::FALSE;
  win32::LRESULT font = 0;
  ShowWith({[&](win32::HWND sheet) {
    win32::HWND button = win32::GetDlgItem(sheet, 999);
    ASSERT_NE(button, 0u);
    win32::GetWindowRect(button, &placed);
    win32::GetWindowRect(sheet, &sheetBefore);
    win32::ShowWindow(button, win32::SW_HIDE);
    win32::SetWindowPos(button, 0, 0, 0, 10, 10, win32::SWP_NOMOVE | win32::SWP_NOZORDER);
    win32::SendMessage(win32::GetDlgItem(sheet, win32::IDCANCEL), win32::WM_SETFONT, laterFont, 0);
    win32::SetWindowPos(sheet, 0, sheetBefore.left + 5, sheetBefore.top + 7, 0, 0,
                        win32::SWP_NOSIZE | win32::SWP_NOZORDER);
    win32::GetWindowRect(sheet, &sheetAfter);
    win32::GetWindowRect(button, &moved);
    visible = win32::IsWindowVisible(button);
    font = win32::SendMessage(button, win32::WM_GETFONT, 0, 0);
  }});
  win32::DeleteObject(laterFont);
  const win32::LONG dx = sheetAfter.left - sheetBefore.left, dy = sheetAfter.top - sheetBefore.top;
  EXPECT_EQ(moved, (win32::RECT{placed.left + dx, placed.top + dy, placed.right + dx,
                                placed.bottom + dy}));
  EXPECT_TRUE(visible);
  EXPECT_EQ(font, static_cast<win32::LRESULT>(laterFont));
}

// However a run ends early (the tray lock held by another component, a session change while the
// sheet is open), nothing it made outlives it: brushes, fonts, pages, kernel handles, windows
// and the thread's counters of modal runs.
TEST_F(SheetRunTest, NothingOfARunThatEndsEarlyOutlivesIt) {
  struct Case {
    const char* name;
    bool holdTrayLock;
    std::uint32_t error;
  };
  const Case cases[] = {
      {"tray lock held", true, 0xE7210002},
      {"session change", false, 0xE7210003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win32::SetProcessSessionId(9);
    win32::HANDLE held = nullptr;
    if (c.holdTrayLock) {
      held = win32::CreateSemaphore(nullptr, 1, 1, "00000009::VSZR::TrayLock");
      ASSERT_EQ(win32::WaitForSingleObject(held, 0), win32::WAIT_OBJECT_0);
    }
    const int gdiObjects = win32::LiveGdiObjects(), pages = win32::LivePropertySheetPages();
    const int handles = win32::OpenHandleCount();
    bool sheetShown = false;
    std::uint32_t raised = 0;
    try {
      ShowWith({[&](win32::HWND) {
        sheetShown = true;
        infzr2::TriggerSessionChange();
      }});
    } catch (const Error& error) {
      raised = error.Layers().front().code;
    }
    EXPECT_EQ(raised, c.error);
    EXPECT_EQ(sheetShown, !c.holdTrayLock);
    EXPECT_EQ(win32::ActiveModalSheet(), 0u);
    EXPECT_EQ(win32::LiveGdiObjects(), gdiObjects);
    EXPECT_EQ(win32::LivePropertySheetPages(), pages);
    EXPECT_EQ(win32::OpenHandleCount(), handles);
    auto thread = FacePtr<Mt::CurrentThreadService>(static_cast<Mt::CurrentThreadService*>(
        Object_CreateObject_2_zr2(L"CID_Mt::CurrentThreadImpl", L"IID_Mt::CurrentThread")));
    EXPECT_FALSE(thread->GetProperty(L"TID_ModalLoopRecurseControl"));
    EXPECT_FALSE(thread->GetCurrentThread()->IsInterrupted());
    if (held != nullptr) {
      win32::ReleaseSemaphore(held, 1, nullptr);
      win32::CloseHandle(held);
    }
  }
}

// Help comes from F1 only: the sheet is made without the context-help button in its caption.
TEST_F(SheetRunTest, SheetHasNoContextHelpButton) {
  win32::LONG_PTR style = 0;
  ShowWith({[&](win32::HWND sheet) { style = win32::GetWindowLongPtr(sheet, win32::GWL_STYLE); }});
  EXPECT_NE(style & win32::WS_CAPTION, 0);
  EXPECT_EQ(style & win32::DS_CONTEXTHELP, 0);
}

}  // namespace
