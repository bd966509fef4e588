/*
 * Picks the UI language from infzr2's optional entry when it exists, else from the platform, and
 * looks texts up in null-terminated tables.
 */
#include "nls/language.h"

#include <atomic>

#include "infzr2/exports.h"
#include "module/infra_import.h"

namespace finger {
namespace {

// Resolved on first use; an entry that is unavailable stays so.
infzr2::exports::InfraGetLangId LanguageEntry() {
  static const auto entry = reinterpret_cast<infzr2::exports::InfraGetLangId>(
      InfraEntryIfAvailable(infzr2::exports::kInfraGetLangId));
  return entry;
}

}  // namespace

win32::LANGID CurrentLanguage() {
  const win32::DWORD lastError = win32::GetLastError();
  infzr2::exports::InfraGetLangId entry = LanguageEntry();
  // Only the low 16 bits of the entry's result form the LANGID.
  const win32::LANGID language = entry != nullptr ? static_cast<win32::LANGID>(entry() & 0xFFFF)
                                                  : win32::GetUserDefaultUILanguage();
  win32::SetLastError(lastError);
  return language;
}

const wchar_t* LookupText(const LocalizedText* table, win32::LANGID language) {
  for (const LocalizedText* entry = table; entry->text != nullptr; ++entry) {
    if (entry->language == language) return entry->text;
  }
  // With no exact match, the first entry's text is the fallback; an empty table returns its
  // terminator's null text.
  return table->text;
}

}  // namespace finger
