#pragma once
// The suite's UI language and texts picked by it.
#include <cstdint>

#include "win32/kernel.h"

namespace finger {

// Nls::InfraGetLangId, or the user's default language when that entry is unavailable. The
// caller's last-error value survives the call.
win32::LANGID CurrentLanguage();

// One (language, text) pair of a table that ends with a pair whose text is null.
struct LocalizedText {
  win32::LANGID language;
  const wchar_t* text;
};

// The text for exactly this language (primary and sub-language), else the table's first text.
const wchar_t* LookupText(const LocalizedText* table, win32::LANGID language);
inline const wchar_t* LookupText(const LocalizedText* table) {
  return LookupText(table, CurrentLanguage());
}

// Every table of the module lists these languages in this order.
inline constexpr win32::LANGID kLanguages[16] = {0x0409, 0x0410, 0x0411, 0x0412, 0x0804, 0x0407,
                                                 0x0C0A, 0x040C, 0x0404, 0x0406, 0x040B, 0x0414,
                                                 0x0416, 0x041D, 0x0413, 0x0816};

}  // namespace finger
