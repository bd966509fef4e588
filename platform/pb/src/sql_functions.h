#pragma once
struct sqlite3;

namespace pb {
// The server's functions that the windows' SQL uses and SQLite lacks: LEN, GETDATE, CONCAT; and
// the collation DECIMAL of exact decimal columns (sqlite_dialect.h).
void register_sql_functions(sqlite3* db);
}  // namespace pb
