// The suite's UI language and LocalizedText lookup.
#include "nls/language.h"

#include <gtest/gtest.h>

#include "infzr2/framework.h"

namespace {

// The table ends at the entry with a null text, and its first entry is the fallback for any
// language without an exact match.
constexpr finger::LocalizedText kTable[] = {
    {0x0409, L"english"}, {0x0C0A, L"spanish"}, {0x0407, L"german"}, {0, nullptr}};

TEST(LanguageTest, LookupMatchesPrimaryAndSubLanguageExactly) {
  struct Case {
    win32::LANGID language;
    const wchar_t* text;
  };
  static constexpr Case kCases[] = {
      {0x0409, L"english"}, {0x0C0A, L"spanish"}, {0x0407, L"german"},
      {0x080A, L"english"},  // Spanish of another country falls back to the first text
      {0x0807, L"english"}, {0x0000, L"english"}, {0x0419, L"english"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.language);
    // Whole LANGIDs are compared, so 0x080A misses 0x0C0A even though both share the low
    // primary-language bits.
    EXPECT_STREQ(finger::LookupText(kTable, c.language), c.text);
  }
}

TEST(LanguageTest, CurrentLanguageIsTheSuitesAndKeepsTheLastError) {
  infzr2::SetUiLanguage(0x0411);
  // Set before the call to show that CurrentLanguage leaves the last error untouched.
  win32::SetLastError(1234);
  EXPECT_EQ(finger::CurrentLanguage(), 0x0411);
  EXPECT_EQ(win32::GetLastError(), 1234u);
  // The one-argument LookupText uses the current language. 0x0411 is not in the table, so the
  // first text is returned.
  EXPECT_STREQ(finger::LookupText(kTable), L"english");
  infzr2::SetUiLanguage(0x0407);
  EXPECT_STREQ(finger::LookupText(kTable), L"german");
}

}  // namespace
