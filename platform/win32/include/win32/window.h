#pragma once
// Windows and messages: handles, classes, styles, parents, rectangles, fonts, window procedures,
// sent and posted messages, registered messages and brushes. Nothing is drawn; a window is its
// state, and whoever wants to see it reads that state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32/kernel.h"

namespace win32 {

// Handles are 32-bit values, as on the 32-bit platform; 0 is none.
using HWND = std::uint32_t;
using HFONT = std::uint32_t;
using HBRUSH = std::uint32_t;
using HGDIOBJ = std::uint32_t;
using UINT = unsigned;
using WORD = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using COLORREF = DWORD;

struct POINT {
  LONG x = 0, y = 0;
};
struct SIZE {
  LONG cx = 0, cy = 0;
};
struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const RECT&) const = default;
};

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_USER = 0x0400;

inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BCM_GETIDEALSIZE = 0x1601;
inline constexpr UINT BCM_SETSHIELD = 0x160C;
inline constexpr UINT BCM_GETSHIELD = 0x160D;  // stand-in inspection: whether the shield shows
inline constexpr UINT BN_CLICKED = 0;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;
inline constexpr WPARAM BST_INDETERMINATE = 2;

inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_CONTEXTHELP = 0x2000;
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_TYPEMASK = 0xF;

inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int DWL_MSGRESULT = 0;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDHELP = 9;

inline WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
inline WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}

using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Classes "BUTTON", "STATIC", "EDIT" and "SysTabControl32" behave as their controls do; any
// other class name gives a plain window. Positions are relative to the parent's client area. A
// top-level window's owner may be a window of another process (a handle this one does not know).
HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& title,
                    DWORD style, int x, int y, int width, int height, HWND parent, UINT id);
// Destroys the children first; WM_DESTROY reaches each.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

HWND GetParent(HWND window);
std::vector<HWND> GetChildren(HWND window);  // in creation order
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
std::string GetClassName(HWND window);
std::string GetWindowText(HWND window);
BOOL SetWindowText(HWND window, const std::string& text);
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);  // answers the old value

// The window's rectangle in screen coordinates; its client area starts at its top-left corner
// (frames and captions take no room here).
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
// Maps points between client areas (0: the screen).
void MapWindowPoints(HWND from, HWND to, POINT* points, int count);
// WM_MOVE and WM_SIZE follow a change of position or size.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Called for another thread's window, the owning thread does it (when it next takes its
// messages) while the caller waits.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);  // the window's own visible style
// The top-level window shown last that is still shown; 0 when none.
HWND GetForegroundWindow();
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Messages belong to the thread that created the window. Sent from that thread, the procedure
// runs at once; sent from another, the message waits until the owning thread takes its messages
// (PeekMessage) and the sender waits for the answer.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queued for the owning thread's message loop. HWND_BROADCAST queues it for every top-level
// window (one without WS_CHILD) alive now.
inline constexpr HWND HWND_BROADCAST = 0xFFFF;
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
// Answers the messages sent from other threads, then takes this thread's next posted message,
// if any.
BOOL PeekMessage(MSG* message);
// Whether a sent or posted message waits for this thread.
BOOL HasMessageWaiting();
// Called on the sending or posting thread whenever a message is queued for any thread.
using MessageArrivedHook = std::function<void()>;
void SetMessageArrivedHook(MessageArrivedHook hook);
LRESULT DispatchMessage(const MSG& message);
// The same name gives the same message number, from 0xC000 up.
UINT RegisterWindowMessage(const std::string& name);

// Replaces the window's procedure and answers the previous one, which the new one may call.
WindowProc SetWindowProc(HWND window, WindowProc procedure);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFont(const std::string& face, int pointSize);
BOOL DeleteObject(HGDIOBJ object);
// What a brush paints with, and a font's face and size; false for an unknown handle.
BOOL GetBrushColor(HBRUSH brush, COLORREF* color);
BOOL GetFontInfo(HFONT font, std::string* face, int* pointSize);
// Brushes and fonts not yet deleted.
int LiveGdiObjects();

// The primary monitor's work area in screen coordinates.
BOOL GetWorkArea(RECT* rect);
void SetWorkArea(const RECT& rect);

}  // namespace win32
