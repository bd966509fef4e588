#include "system_error.h"

namespace infzr2::detail {

std::wstring SystemErrorText(std::uint32_t code) {
  struct Entry {
    std::uint32_t code;
    const wchar_t* text;
  };
  static constexpr Entry kTexts[] = {
      {0, L"The operation completed successfully."},
      {2, L"The system cannot find the file specified."},
      {5, L"Access is denied."},
      {6, L"The handle is invalid."},
      {87, L"The parameter is incorrect."},
      {1009, L"The configuration registry database is corrupt."},
      {1115, L"A system shutdown is in progress."},
      {1190, L"A system shutdown has already been scheduled."},
      {1223, L"The operation was canceled by the user."},
      {1300, L"Not all privileges or groups referenced are assigned to the caller."},
      {1314, L"A required privilege is not held by the client."},
  };
  if ((code & 0xFFFF0000u) == 0x80070000u) code &= 0xFFFF;
  for (const Entry& entry : kTexts) {
    if (entry.code == code) return entry.text;
  }
  return {};
}

}  // namespace infzr2::detail
