#pragma once
// UTF-8 <-> wide text for the framework's strings; what is no character becomes U+FFFD.
#include <string>

#include "infzr2/base.h"
#include "unicode/utf8.h"

namespace infzr2 {

inline std::string ToUtf8(const BaseString& text) {
  std::string out;
  for (wchar_t wc : text) unicode::append_utf8(out, static_cast<char32_t>(wc));
  return out;
}

inline BaseString FromUtf8(const std::string& text) {
  BaseString out;
  for (std::size_t i = 0; i < text.size();)
    out += static_cast<wchar_t>(unicode::next_code_point(text, i));
  return out;
}

}  // namespace infzr2
