#pragma once
namespace ledgerhost {

// The demo suite: one company's account set with its chart of accounts and profile entries.
extern const char* const kDemoSql;
// Its English resource file: `translate EN TEXT TRANSLATION` lines of the host's script grammar.
extern const char* const kDemoEnglish;

}  // namespace ledgerhost
