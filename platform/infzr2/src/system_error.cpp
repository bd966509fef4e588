#include "system_error.h"

#include "infzr2/text.h"
#include "win32/error_text.h"

namespace infzr2::detail {

std::wstring SystemErrorText(std::uint32_t code) {
  std::string text;
  if (win32::FormatMessage(win32::FORMAT_MESSAGE_FROM_SYSTEM | win32::FORMAT_MESSAGE_IGNORE_INSERTS,
                           code, &text) == 0) {
    return {};
  }
  // The system's texts end in a line break that a message shows as an empty line.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return FromUtf8(text);
}

}  // namespace infzr2::detail
