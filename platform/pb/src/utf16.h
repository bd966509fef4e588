#pragma once
// UTF-8 (the runtime's texts) to and from UTF-16 (ODBC's wide characters), so that texts reach
// the driver the same whatever the process's locale.
#include <string>

namespace pb::detail {

std::u16string to_utf16(const std::string& text);
std::string to_utf8(const char16_t* text, size_t length);

}  // namespace pb::detail
