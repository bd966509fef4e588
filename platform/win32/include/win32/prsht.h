#pragma once
// Property sheets and their pages. A page handle owns its record; a page made with
// PSP_USECALLBACK hears PSPCB_CREATE before its dialog is made and PSPCB_RELEASE when its handle
// is destroyed. PropertySheet runs a modal sheet and destroys every page handle it was given.
#include <string>
#include <vector>

#include "win32/dialog.h"
#include "win32/kernel.h"

namespace win32 {

struct PropSheetPageTag;
using HPROPSHEETPAGE = PropSheetPageTag*;

inline constexpr DWORD PSP_DLGINDIRECT = 0x00000001;
inline constexpr DWORD PSP_USETITLE = 0x00000008;
inline constexpr DWORD PSP_USECALLBACK = 0x00000080;
inline constexpr unsigned PSPCB_RELEASE = 1;
inline constexpr unsigned PSPCB_CREATE = 2;

struct PROPSHEETPAGE;
using LPFNPSPCALLBACK = unsigned (*)(void* window, unsigned message, PROPSHEETPAGE* page);

struct PROPSHEETPAGE {
  DWORD dwFlags = 0;
  const DLGTEMPLATE* pResource = nullptr;  // with PSP_DLGINDIRECT
  DLGPROC pfnDlgProc;
  std::string pszTitle;  // with PSP_USETITLE; else the template's caption
  LPFNPSPCALLBACK pfnCallback = nullptr;
  std::intptr_t lParam = 0;
};

HPROPSHEETPAGE CreatePropertySheetPage(const PROPSHEETPAGE& page);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);
// The page's own record; nullptr for an unknown handle.
const PROPSHEETPAGE* GetPropertySheetPage(HPROPSHEETPAGE page);
// Live page handles, for tests that check nothing leaks.
int LivePropertySheetPages();

inline constexpr DWORD PSH_PROPTITLE = 0x00000001;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
inline constexpr DWORD PSH_USECALLBACK = 0x00000100;
inline constexpr DWORD PSH_HASHELP = 0x00000200;
inline constexpr DWORD PROPSHEETHEADER_V1_SIZE = 52;
inline constexpr UINT PSCB_INITIALIZED = 1;
inline constexpr UINT PSCB_PRECREATE = 2;  // lParam: the sheet's DLGTEMPLATE, to change

using PFNPROPSHEETCALLBACK = int (*)(HWND sheet, UINT message, LPARAM lParam);

struct PROPSHEETHEADER {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  HWND hwndParent = 0;
  std::string pszCaption;
  UINT nStartPage = 0;
  std::vector<HPROPSHEETPAGE> phpage;
  PFNPROPSHEETCALLBACK pfnCallback = nullptr;
};

// Ids of the sheet's own controls.
inline constexpr int IDC_TABCONTROL = 0x3020;
inline constexpr int IDC_APPLYNOW = 0x3021;

inline constexpr UINT PSM_SETCURSEL = WM_USER + 101;
inline constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
inline constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;
inline constexpr UINT PSM_HWNDTOINDEX = WM_USER + 129;   // -1 for a window that is no page
inline constexpr UINT PSM_GETPAGECOUNT = WM_USER + 150;  // stand-in inspection
inline constexpr UINT PSM_GETPAGETITLE = WM_USER + 151;  // stand-in inspection: lParam std::string*
inline constexpr WPARAM PSBTN_OK = 3;
inline constexpr WPARAM PSBTN_CANCEL = 5;

// WM_NOTIFY's parameter.
struct NMHDR {
  HWND hwndFrom = 0;
  std::uintptr_t idFrom = 0;
  int code = 0;
};
inline constexpr int PSN_SETACTIVE = -200;
inline constexpr int PSN_KILLACTIVE = -201;
inline constexpr int PSN_APPLY = -202;
inline constexpr int PSN_RESET = -203;
// Asks the current page before a Cancel; a nonzero DWL_MSGRESULT keeps the sheet open.
inline constexpr int PSN_QUERYCANCEL = -209;

// Runs the sheet modally over its parent, pumping posted messages and, when none is waiting,
// asking the idle hook for the user's next action. Answers 1 when closed with OK, 0 otherwise;
// the run also ends when someone else destroys the sheet's window.
INT_PTR PropertySheet(const PROPSHEETHEADER& header);

// The user's next action while a modal loop waits; answering false closes the innermost modal
// window as Cancel would. Without a hook a modal loop closes at once.
using IdleHook = std::function<bool()>;
void SetIdleHook(IdleHook hook);

// The sheet of the innermost modal run on this thread; 0 when none.
HWND ActiveModalSheet();

}  // namespace win32
