// The reboot prompt's texts: one per language of the module, in its order, each a statement, an
// empty line and a question (the Italian one with CR LF LF between them).
#include "run/reboot_prompt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RebootPromptText, EveryLanguageHasStatementEmptyLineAndQuestion) {
  int count = 0;
  for (const finger::LocalizedText* entry = finger::kRebootPromptText; entry->text != nullptr;
       ++entry, ++count) {
    ASSERT_LT(count, 16);
    SCOPED_TRACE(entry->language);
    EXPECT_EQ(entry->language, finger::kLanguages[count]);
    const std::wstring text = entry->text;
    const std::wstring separator = entry->language == 0x0410 ? L"\r\n\n" : L"\r\n\r\n";
    std::size_t at = text.find(separator);
    ASSERT_NE(at, std::wstring::npos);
    EXPECT_GT(at, 0u);
    EXPECT_LT(at + separator.size(), text.size());
    // Nothing else breaks the lines.
    std::wstring rest = text.substr(0, at) + text.substr(at + separator.size());
    EXPECT_EQ(rest.find_first_of(L"\r\n"), std::wstring::npos);
  }
  EXPECT_EQ(count, 16);
}

}  // namespace
