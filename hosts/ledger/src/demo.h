#pragma once
namespace ledgerhost {

// The demo suite: one company's account set with its chart of accounts and profile entries.
extern const char* const kDemoSql;

}  // namespace ledgerhost
