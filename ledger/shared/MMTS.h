#pragma once
// Language services of the session: translated texts, form fonts, help, and the suite objects
// they need, each created on first use. A build without translation keeps every text as written,
// sets no font and opens no help.
#include <string>
#include <vector>

#include "com/variant.h"

namespace com {
class Form;
}

namespace ledger::MMTS {

// Text in the session's language; never fails and leaves a pending error as it was.
std::string ResText(const std::string& text);
// ResText of the template, then "%1", "%2", ... replaced by args in order.
std::string ResTextFmt(const std::string& templ, const std::vector<com::Variant>& args);
// The language code of the session, read once.
std::string CachedLanguage();
void SetFormFont(com::Form& form);
// F1 (112) shows the help topic and answers true; other keys do nothing.
bool ShowHelp(int key_code, int help_context);

com::Variant GetLangInfo();

void ResetState();

}  // namespace ledger::MMTS
