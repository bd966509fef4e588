#pragma once

namespace fundhost {
// The schema (idempotent) and the demo data, embedded at build time from sql/.
extern const char* const kSchemaSql;
extern const char* const kDemoSql;
}  // namespace fundhost
