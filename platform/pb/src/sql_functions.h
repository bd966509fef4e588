#pragma once
struct sqlite3;

namespace pb {
// The server's functions that the windows' SQL uses and SQLite lacks: LEN, GETDATE, CONCAT.
void register_sql_functions(sqlite3* db);
}  // namespace pb
