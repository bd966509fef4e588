#pragma once
// Dialogs made from in-memory templates, measured in dialog units of the template's font.
#include <string>
#include <vector>

#include "win32/window.h"

namespace win32 {

struct DLGITEMTEMPLATE {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
  std::string className;  // "BUTTON", "STATIC", "EDIT"...
  std::string text;
};

struct DLGTEMPLATE {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string font;  // with DS_SETFONT
  WORD pointSize = 0;
  std::vector<DLGITEMTEMPLATE> items;
};

// Answers nonzero when it handled the message; the result then is DWL_MSGRESULT, except for
// WM_INITDIALOG and the colour messages, whose result is the answer itself.
using DLGPROC = std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>;

// Creates the dialog and its controls, then sends WM_INITDIALOG with `initParam`.
HWND CreateDialogIndirectParam(const DLGTEMPLATE& dialogTemplate, HWND parent, DLGPROC procedure,
                               LPARAM initParam);
// Dialog units of the template's font ("MS Shell Dlg" 8: 6 by 13 pixels a character) to pixels.
void MapDialogRect(RECT* rect);

BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

}  // namespace win32
