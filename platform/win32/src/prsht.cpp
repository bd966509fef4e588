/*
 * Runs modal property sheets. Pages are heap records tracked in a set of live handles.
 * PropertySheet builds a dialog with a tab control and buttons, creates each page only when it is
 * first selected, and loops over messages until OK or Cancel ends the sheet. Pages answer
 * notifications through DWL_MSGRESULT to refuse leaving or cancelling. The sheet's state sits on
 * PropertySheet's stack and is found by window through a per-thread stack of open sheets.
 */
#include "win32/prsht.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace win32 {

// The PROPSHEETPAGE is copied in, so the caller's struct need not outlive CreatePropertySheetPage.
struct PropSheetPageTag {
  PROPSHEETPAGE record;
};

namespace {

std::mutex pagesMutex;
// Every handle from CreatePropertySheetPage that has not been destroyed. Handles are checked
// against it before they are dereferenced.
std::set<HPROPSHEETPAGE> livePages;
IdleHook idleHook;

// Layout of the sheet, in pixels.
constexpr LONG kMargin = 7;
constexpr LONG kTabHeader = 24;
constexpr LONG kTabBorder = 4;
constexpr LONG kButtonWidth = 75;
constexpr LONG kButtonHeight = 23;
constexpr LONG kButtonGap = 6;

struct Sheet {
  PROPSHEETHEADER header;
  std::vector<HWND> pageWindows;  // 0: not created yet
  int current = -1;
  RECT pageArea;
  SIZE frame;  // the sheet's size once its pages are known
  bool ended = false;
  INT_PTR result = 0;
};

// The innermost sheet is last. Nested sheets push and pop in order, and SheetOf and
// ActiveModalSheet only see sheets of the calling thread.
thread_local std::vector<std::pair<HWND, Sheet*>> modalSheets;

Sheet* SheetOf(HWND window) {
  for (auto& [handle, sheet] : modalSheets) {
    if (handle == window) return sheet;
  }
  return nullptr;
}

// Sends a page notification; answers the page's DWL_MSGRESULT when it handled it.
LRESULT NotifyPage(HWND sheet, HWND page, int code) {
  // DWL_MSGRESULT is cleared first, so a page that ignores the notification answers 0, which the
  // callers that check the result take as consent.
  NMHDR header{sheet, 0, code};
  SetWindowLongPtr(page, DWL_MSGRESULT, 0);
  SendMessage(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  return GetWindowLongPtr(page, DWL_MSGRESULT);
}

HWND CreatePage(HWND window, Sheet& sheet, int index) {
  // PSPCB_CREATE is sent just before the page's dialog is made, with the record the handle holds.
  PROPSHEETPAGE& record = sheet.header.phpage[static_cast<std::size_t>(index)]->record;
  if ((record.dwFlags & PSP_USECALLBACK) != 0 && record.pfnCallback != nullptr) {
    record.pfnCallback(nullptr, PSPCB_CREATE, &record);
  }
  DLGTEMPLATE pageTemplate = record.pResource != nullptr ? *record.pResource : DLGTEMPLATE{};
  // A page is a child of the sheet whatever its template says.
  pageTemplate.style =
      (pageTemplate.style & ~(WS_POPUP | WS_DISABLED | WS_CAPTION | WS_VISIBLE)) | WS_CHILD;
  // The template's position is zeroed; SetWindowPos then moves the page to pageArea's corner and
  // keeps the size the dialog took.
  pageTemplate.x = pageTemplate.y = 0;
  HWND page = CreateDialogIndirectParam(pageTemplate, window, record.pfnDlgProc,
                                        reinterpret_cast<LPARAM>(&record));
  SetWindowPos(page, 0, sheet.pageArea.left, sheet.pageArea.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  sheet.pageWindows[static_cast<std::size_t>(index)] = page;
  return page;
}

bool SelectPage(HWND window, Sheet& sheet, int index) {
  // Answers false for an index out of range, or when the current page answers PSN_KILLACTIVE with
  // a nonzero result; in that case the current page stays shown.
  if (index < 0 || index >= static_cast<int>(sheet.pageWindows.size())) return false;
  if (sheet.current >= 0) {
    HWND old = sheet.pageWindows[static_cast<std::size_t>(sheet.current)];
    if (NotifyPage(window, old, PSN_KILLACTIVE) != 0) return false;  // the page refuses to go
    ShowWindow(old, SW_HIDE);
  }
  HWND page = sheet.pageWindows[static_cast<std::size_t>(index)];
  if (page == 0) page = CreatePage(window, sheet, index);
  sheet.current = index;
  // current is set before PSN_SETACTIVE is sent, so a page handling it already finds itself
  // through PSM_GETCURRENTPAGEHWND.
  NotifyPage(window, page, PSN_SETACTIVE);
  ShowWindow(page, SW_SHOW);
  return true;
}

// Only marks the sheet as ended. PropertySheet's loop sees the mark and stops, and Cleanup then
// destroys the window.
void EndSheet(Sheet& sheet, INT_PTR result) {
  sheet.ended = true;
  sheet.result = result;
}

// OK is refused when the current page will not be left. Otherwise PSN_APPLY reaches every page
// created so far, but never pages not yet shown, and the sheet ends with 1.
void PressOk(HWND window, Sheet& sheet) {
  if (sheet.current >= 0 &&
      NotifyPage(window, sheet.pageWindows[static_cast<std::size_t>(sheet.current)],
                 PSN_KILLACTIVE) != 0) {
    return;
  }
  for (HWND page : sheet.pageWindows) {
    if (page != 0) NotifyPage(window, page, PSN_APPLY);
  }
  EndSheet(sheet, 1);
}

void PressCancel(HWND window, Sheet& sheet) {
  if (sheet.current >= 0 &&
      NotifyPage(window, sheet.pageWindows[static_cast<std::size_t>(sheet.current)],
                 PSN_QUERYCANCEL) != 0) {
    return;
  }
  // As with OK, only pages already created get PSN_RESET; the sheet ends with 0.
  for (HWND page : sheet.pageWindows) {
    if (page != 0) NotifyPage(window, page, PSN_RESET);
  }
  EndSheet(sheet, 0);
}

std::string PageTitle(const PROPSHEETPAGE& record) {
  if ((record.dwFlags & PSP_USETITLE) != 0 || record.pResource == nullptr) return record.pszTitle;
  return record.pResource->caption;
}

// What the platform's sheet does with a message that its window procedure passes on.
LRESULT SheetDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window that is not on this thread's sheet stack gets plain default handling.
  Sheet* sheet = SheetOf(window);
  if (sheet == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_INITDIALOG:
      // The sheet takes its size from its largest page, then shows the start page.
      SetWindowPos(window, 0, 0, 0, sheet->frame.cx, sheet->frame.cy, SWP_NOMOVE | SWP_NOZORDER);
      // An nStartPage outside the pages falls back to the first page.
      if (!SelectPage(window, *sheet, static_cast<int>(sheet->header.nStartPage)))
        SelectPage(window, *sheet, 0);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) PressOk(window, *sheet);
      if (LOWORD(wParam) == IDCANCEL) PressCancel(window, *sheet);
      return 0;
    case WM_CLOSE:
      PressCancel(window, *sheet);
      return 0;
    case PSM_SETCURSEL:
      return SelectPage(window, *sheet, static_cast<int>(wParam)) ? 1 : 0;
    case PSM_PRESSBUTTON:
      if (wParam == PSBTN_OK) SendMessage(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      if (wParam == PSBTN_CANCEL)
        SendMessage(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    case PSM_GETCURRENTPAGEHWND:
      return sheet->current >= 0 ? static_cast<LRESULT>(
                                       sheet->pageWindows[static_cast<std::size_t>(sheet->current)])
                                 : 0;
    case PSM_HWNDTOINDEX: {
      auto it = std::find(sheet->pageWindows.begin(), sheet->pageWindows.end(),
                          static_cast<HWND>(wParam));
      // A zero handle answers -1 even though pages not yet created are stored as zero.
      return wParam != 0 && it != sheet->pageWindows.end() ? it - sheet->pageWindows.begin() : -1;
    }
    case PSM_GETPAGECOUNT:
      return static_cast<LRESULT>(sheet->pageWindows.size());
    case PSM_GETPAGETITLE: {
      // lParam must point at a std::string, which receives the title. The answer is 1 on success
      // and 0 for an index past the pages.
      if (wParam >= sheet->header.phpage.size()) return 0;
      *reinterpret_cast<std::string*>(lParam) = PageTitle(sheet->header.phpage[wParam]->record);
      return 1;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// The largest page of the sheet, in pixels.
SIZE PageSize(const PROPSHEETHEADER& header) {
  SIZE size;
  for (HPROPSHEETPAGE page : header.phpage) {
    // Pages without a template add no size; MapDialogRect converts the template's dialog units to
    // pixels.
    if (page->record.pResource == nullptr) continue;
    RECT r{0, 0, page->record.pResource->cx, page->record.pResource->cy};
    MapDialogRect(&r);
    size.cx = std::max(size.cx, r.right);
    size.cy = std::max(size.cy, r.bottom);
  }
  return size;
}

}  // namespace

HPROPSHEETPAGE CreatePropertySheetPage(const PROPSHEETPAGE& page) {
  // Once PropertySheet has created its window, it destroys every page in its header on return, and
  // the handle is no longer live after that.
  auto* handle = new PropSheetPageTag{page};
  std::lock_guard lock(pagesMutex);
  livePages.insert(handle);
  return handle;
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  {
    std::lock_guard lock(pagesMutex);
    // An unknown or already destroyed handle answers FALSE before anything is touched.
    // PSPCB_RELEASE is sent after the lock is released.
    if (livePages.erase(page) == 0) return FALSE;
  }
  if ((page->record.dwFlags & PSP_USECALLBACK) != 0 && page->record.pfnCallback != nullptr) {
    page->record.pfnCallback(nullptr, PSPCB_RELEASE, &page->record);
  }
  delete page;
  return TRUE;
}

const PROPSHEETPAGE* GetPropertySheetPage(HPROPSHEETPAGE page) {
  std::lock_guard lock(pagesMutex);
  return livePages.count(page) != 0 ? &page->record : nullptr;
}

int LivePropertySheetPages() {
  std::lock_guard lock(pagesMutex);
  return static_cast<int>(livePages.size());
}

void SetIdleHook(IdleHook hook) { idleHook = std::move(hook); }

HWND ActiveModalSheet() { return modalSheets.empty() ? 0 : modalSheets.back().first; }

INT_PTR PropertySheet(const PROPSHEETHEADER& header) {
  Sheet sheet;
  sheet.header = header;
  // A handle that is not live makes the sheet answer -1 before any window exists, and every page
  // is left alive.
  for (HPROPSHEETPAGE page : header.phpage) {
    if (GetPropertySheetPage(page) == nullptr) return -1;
  }
  DLGTEMPLATE sheetTemplate;
  sheetTemplate.style =
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CONTEXTHELP | DS_SETFONT;
  sheetTemplate.font = "MS Shell Dlg";
  sheetTemplate.pointSize = 8;
  sheetTemplate.caption = (header.dwFlags & PSH_PROPTITLE) != 0
                              ? "Properties for " + header.pszCaption
                              : header.pszCaption;
  bool callback = (header.dwFlags & PSH_USECALLBACK) != 0 && header.pfnCallback != nullptr;
  // PSCB_PRECREATE lets the callback edit the template's style, extended style, caption and font
  // before the window is made from it.
  if (callback) header.pfnCallback(0, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&sheetTemplate));

  // WS_VISIBLE is masked off, so the sheet stays hidden until it is laid out and its parent is
  // disabled.
  HWND window = CreateWindowEx(sheetTemplate.exStyle, "#32770", sheetTemplate.caption,
                               sheetTemplate.style & ~WS_VISIBLE, 0, 0, 0, 0, header.hwndParent, 0);
  if (window == 0) return -1;
  HFONT font = CreateFont(sheetTemplate.font, sheetTemplate.pointSize);
  SendMessage(window, WM_SETFONT, font, 0);
  SetWindowProc(window, &SheetDefault);
  modalSheets.emplace_back(window, &sheet);
  // However the run ends (the sheet closed, its window destroyed by someone else, or an
  // exception out of a message's handling), the parent comes back and the pages go.
  struct Cleanup {
    HWND window;
    HFONT font;
    const PROPSHEETHEADER& header;
    HWND parent = 0;
    BOOL parentWasDisabled = TRUE;
    // The parent is re-enabled only if this sheet disabled it. The sheet leaves the stack before
    // its window is destroyed, and each page handle is destroyed, which sends PSPCB_RELEASE where
    // a page asked for it.
    ~Cleanup() {
      if (parent != 0 && !parentWasDisabled) EnableWindow(parent, TRUE);
      modalSheets.pop_back();
      DestroyWindow(window);
      DeleteObject(font);
      for (HPROPSHEETPAGE handle : header.phpage) DestroyPropertySheetPage(handle);
    }
  };
  Cleanup cleanup{window, font, header};
  sheet.pageWindows.assign(header.phpage.size(), 0);

  SIZE page = PageSize(header);
  // For example, a largest page of 200 by 150 pixels gives a 208 by 178 tab, a 222 by 222 sheet,
  // and a page area from (11,31) to (211,181).
  LONG tabWidth = page.cx + 2 * kTabBorder, tabHeight = page.cy + kTabHeader + kTabBorder;
  LONG width = kMargin + tabWidth + kMargin;
  LONG height = kMargin + tabHeight + kMargin + kButtonHeight + kMargin;
  sheet.pageArea = RECT{kMargin + kTabBorder, kMargin + kTabHeader, kMargin + kTabBorder + page.cx,
                        kMargin + kTabHeader + page.cy};
  HWND tab = CreateWindowEx(0, "SysTabControl32", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, kMargin,
                            kMargin, tabWidth, tabHeight, window, IDC_TABCONTROL);
  SendMessage(tab, WM_SETFONT, font, 0);
  // Buttons from the right: [Help] [Apply] Cancel OK; without Apply the others move right.
  struct ButtonSpec {
    int id;
    const char* text;
    bool shown;
  };
  const ButtonSpec buttons[] = {
      {IDHELP, "Help", (header.dwFlags & PSH_HASHELP) != 0},
      {IDC_APPLYNOW, "&Apply", (header.dwFlags & PSH_NOAPPLYNOW) == 0},
      {IDCANCEL, "Cancel", true},
      {IDOK, "OK", true},
  };
  // Each shown button is placed left of the previous one, starting at the right margin. For
  // example, with width 400 and Apply shown but no Help, Apply spans 318 to 393, Cancel 237 to 312
  // and OK 156 to 231.
  LONG right = width - kMargin;
  for (const ButtonSpec& spec : buttons) {
    if (!spec.shown) continue;
    HWND button = CreateWindowEx(
        0, "BUTTON", spec.text,
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | (spec.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
        right - kButtonWidth, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, window,
        static_cast<UINT>(spec.id));
    SendMessage(button, WM_SETFONT, font, 0);
    right -= kButtonWidth + kButtonGap;
  }
  if (callback) header.pfnCallback(window, PSCB_INITIALIZED, 0);
  sheet.frame = SIZE{width, height};
  // frame must be set before WM_INITDIALOG, which sizes the window from it and selects the start
  // page. The next line covers the case where no page got selected there.
  SendMessage(window, WM_INITDIALOG, 0, 0);
  if (sheet.current < 0 && !sheet.pageWindows.empty()) SelectPage(window, sheet, 0);

  cleanup.parent = header.hwndParent;
  // The parent is disabled only after setup, and Cleanup records whether it was already disabled,
  // so it is re-enabled only when this sheet disabled it.
  cleanup.parentWasDisabled = cleanup.parent != 0 ? EnableWindow(cleanup.parent, FALSE) : TRUE;
  ShowWindow(window, SW_SHOW);
  // The loop also stops when the window is destroyed from outside; result then keeps 0 unless a
  // button had already ended the sheet.
  while (!sheet.ended && IsWindow(window)) {
    MSG message;
    if (PeekMessage(&message)) {
      DispatchMessage(message);
    } else if (!idleHook || !idleHook()) {
      // Reached when no message is pending and the idle hook is missing or answers false; the
      // sheet is then cancelled as if by its Cancel button. A page refusing through
      // PSN_QUERYCANCEL keeps the sheet open, and the next idle pass tries again.
      if (!sheet.ended) SendMessage(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      if (!sheet.ended && IsWindow(window))
        PressCancel(window, sheet);  // whatever the window did with it
    }
  }
  return sheet.result;
}

}  // namespace win32
