/*
 * Looks up the system's message text for a few error codes in a fixed table, as FormatMessage does
 * with FORMAT_MESSAGE_FROM_SYSTEM.
 */
#include "win32/error_text.h"

#include "win32/kernel.h"

namespace win32 {
namespace {

struct Entry {
  DWORD code;
  const char* text;
};

// The system's English texts, word for word.
constexpr Entry kTexts[] = {
    {0, "The operation completed successfully.\r\n"},
    {2, "The system cannot find the file specified.\r\n"},
    {5, "Access is denied.\r\n"},
    {6, "The handle is invalid.\r\n"},
    {87, "The parameter is incorrect.\r\n"},
    {123, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {298, "Too many posts were made to a semaphore.\r\n"},
    {1009, "The configuration registry database is corrupt.\r\n"},
    {1115, "A system shutdown is in progress.\r\n"},
    {1190, "A system shutdown has already been scheduled.\r\n"},
    {1223, "The operation was canceled by the user.\r\n"},
    {1300, "Not all privileges or groups referenced are assigned to the caller.\r\n"},
    {1313, "A specified privilege does not exist.\r\n"},
    {1314, "A required privilege is not held by the client.\r\n"},
};

}  // namespace

DWORD FormatMessage(DWORD flags, DWORD messageId, std::string* text) {
  // Without the system flag or a target string, nothing is looked up and ERROR_INVALID_PARAMETER
  // is set.
  if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || text == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // An HRESULT that wraps a Win32 code is reduced to that code: 0x80070005 becomes 5, which yields
  // the "Access is denied." text and a return of 19.
  if ((messageId & 0xFFFF0000u) == 0x80070000u) messageId &= 0xFFFF;
  for (const Entry& entry : kTexts) {
    if (entry.code == messageId) {
      *text = entry.text;
      // The count includes the trailing carriage return and line feed; on a miss the string is
      // left untouched.
      return static_cast<DWORD>(text->size());
    }
  }
  SetLastError(ERROR_MR_MID_NOT_FOUND);
  return 0;
}

}  // namespace win32
