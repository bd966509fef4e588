#pragma once
#include <cstdint>
#include <string>

namespace infzr2::detail {

// The system's text for a Windows error code; empty when it has none.
std::wstring SystemErrorText(std::uint32_t code);

}  // namespace infzr2::detail
