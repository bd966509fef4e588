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

// buttons combines one button set and one icon; answers vbOK, vbCancel, vbYes or vbNo.
int MsgBox(const std::string& prompt, int buttons, const std::string& title);

}  // namespace com
