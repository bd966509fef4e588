/*
 * Builds a dialog window from an in-memory template and provides the check-button helpers.
 * Template units become pixels through fixed base units. The dialog is created hidden, and its
 * window procedure wraps the caller's dialog procedure. Each item becomes a child control that
 * shares the template's font. WM_INITDIALOG is sent before the dialog may be shown.
 */
#include "win32/dialog.h"

namespace win32 {
namespace {

constexpr LONG kBaseX = 6;
constexpr LONG kBaseY = 13;

bool AnswersDirectly(UINT message) {
  return message == WM_INITDIALOG || message == WM_CTLCOLORBTN || message == WM_CTLCOLORDLG ||
         message == WM_CTLCOLORSTATIC;
}

}  // namespace

// Horizontal units are quarters and vertical units eighths of the base cell, so with integer
// division 245 by 40 units become 367 by 65 pixels.
void MapDialogRect(RECT* rect) {
  rect->left = rect->left * kBaseX / 4;
  rect->right = rect->right * kBaseX / 4;
  rect->top = rect->top * kBaseY / 8;
  rect->bottom = rect->bottom * kBaseY / 8;
}

HWND CreateDialogIndirectParam(const DLGTEMPLATE& dialogTemplate, HWND parent, DLGPROC procedure,
                               LPARAM initParam) {
  RECT frame{dialogTemplate.x, dialogTemplate.y, dialogTemplate.x + dialogTemplate.cx,
             dialogTemplate.y + dialogTemplate.cy};
  MapDialogRect(&frame);
  // WS_VISIBLE is withheld at creation so that nothing shows before the controls exist and
  // WM_INITDIALOG has run.
  DWORD visible = dialogTemplate.style & WS_VISIBLE;
  HWND dialog = CreateWindowEx(dialogTemplate.exStyle, "#32770", dialogTemplate.caption,
                               dialogTemplate.style & ~WS_VISIBLE, frame.left, frame.top,
                               frame.right - frame.left, frame.bottom - frame.top, parent, 0);
  if (dialog == 0) return 0;
  // The dialog's font lives as long as the dialog, also one destroyed while it initialises.
  const HFONT font =
      dialogTemplate.font.empty() ? 0 : CreateFont(dialogTemplate.font, dialogTemplate.pointSize);
  SetWindowProc(
      dialog,
      [procedure, font](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        INT_PTR handled = procedure ? procedure(window, message, wParam, lParam) : 0;
        // A zero answer falls through to DefWindowProc. A nonzero answer is itself the result for
        // the messages AnswersDirectly names; for any other message the result is read from
        // DWL_MSGRESULT.
        LRESULT result = handled == 0               ? DefWindowProc(window, message, wParam, lParam)
                         : AnswersDirectly(message) ? handled
                                                    : GetWindowLongPtr(window, DWL_MSGRESULT);
        if (message == WM_DESTROY && font != 0) DeleteObject(font);
        return result;
      });
  if (font != 0) SendMessage(dialog, WM_SETFONT, font, 0);
  for (const DLGITEMTEMPLATE& item : dialogTemplate.items) {
    RECT at{item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(&at);
    HWND control =
        CreateWindowEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, at.left,
                       at.top, at.right - at.left, at.bottom - at.top, dialog, item.id);
    if (font != 0) SendMessage(control, WM_SETFONT, font, 0);
  }
  SendMessage(dialog, WM_INITDIALOG, 0, initParam);
  // A dialog that ended itself while it initialised is no dialog to show.
  if (!IsWindow(dialog)) return 0;
  if (visible != 0) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

// Both helpers answer FALSE or 0 when the dialog has no child with that id.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (button == 0) return FALSE;
  SendMessage(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button == 0 ? 0 : static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0));
}

}  // namespace win32
