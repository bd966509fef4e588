#pragma once
// The platform's message box: modal over its owner, and like every modal loop it keeps
// dispatching the thread's posted messages while it waits for the person in front of it.
#include <functional>
#include <stdexcept>
#include <string>

#include "win32/window.h"

namespace win32 {

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxParams {
  HWND owner = 0;
  std::string text;
  std::string caption;
  UINT type = 0;
};

// The person in front of an open box, asked whenever its loop finds no message to dispatch:
// answers the button pressed (IDOK, IDYES...), or 0 after doing something else while the box
// stays open (which may have posted messages for the loop).
using MessageBoxUser = std::function<int(const MessageBoxParams&)>;
void SetMessageBoxUser(MessageBoxUser user);

// The button that confirms nothing: IDCANCEL where the box offers it, else IDNO, else IDOK.
int SafeButton(UINT type);

class UnansweredQuestion : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Without a user a question is never confirmed: a test build throws UnansweredQuestion with the
// box's caption and text (the test forgot to answer it), any other build answers SafeButton; a box
// with only OK answers IDOK. 0 with ERROR_INVALID_PARAMETER for a button set other than OK,
// OK/Cancel, Yes/No/Cancel and Yes/No.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

}  // namespace win32
