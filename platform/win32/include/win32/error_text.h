#pragma once
// FormatMessage over the system's message table: the English texts of the error codes the
// stand-ins and the libraries report, each ending in the line break the system's texts end with.
#include <string>

#include "win32/registry.h"

namespace win32 {

inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;

// Only FORMAT_MESSAGE_FROM_SYSTEM is known. A code of facility 7 (HRESULT_FROM_WIN32) has the
// text of its low word. Answers the text's length; 0 with the last error ERROR_MR_MID_NOT_FOUND
// for a code without a text (and ERROR_INVALID_PARAMETER for other flags).
DWORD FormatMessage(DWORD flags, DWORD messageId, std::string* text);

}  // namespace win32
