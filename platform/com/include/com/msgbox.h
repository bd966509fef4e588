#pragma once
// The runtime's MsgBox, shown through the control model's message-box service so that whoever
// hosts the runtime decides how boxes appear and are answered.
#include <string>

namespace com {

inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;

inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// The application title of the program or library holding anchor: the one SetAppTitle gave it,
// else its file's name without a "lib" prefix and extensions.
void SetAppTitle(const void* anchor, const std::string& title);
std::string AppTitle(const void* anchor);

// buttons combines one button set and one icon; answers vbOK, vbCancel, vbYes or vbNo. A box
// without a title shows the AppTitle of the module holding anchor.
int MsgBoxOf(const void* anchor, const std::string& prompt, int buttons, const std::string& title);

namespace {
// One per program and library that includes this header: which module asks for a box.
constexpr char kThisModule = 0;

inline int MsgBox(const std::string& prompt, int buttons, const std::string& title = {}) {
  return MsgBoxOf(&kThisModule, prompt, buttons, title);
}
}  // namespace

}  // namespace com
