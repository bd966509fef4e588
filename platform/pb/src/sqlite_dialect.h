#pragma once
// The server's exact DECIMAL(p, s) in SQLite's terms. A column of SQLite's numeric affinity keeps
// a binary approximation (about 15 digits), so a column with places keeps its digits as text
// instead and compares by value through the collation DECIMAL; whole-number decimals (s = 0) stay
// numeric, where SQLite's 64-bit integers are exact. A literal with more digits than a binary
// fraction holds reaches such a column as text, since SQLite reads it as a binary fraction first.
#include <string>

struct sqlite3;

namespace pb {

// The statements with the column types of CREATE TABLE and ALTER TABLE rewritten
// ("DECIMAL(18, 2)" becomes "DECIMAL_TEXT(18, 2) COLLATE DECIMAL") and the numeric literals that
// SQLite would not keep digit for digit quoted ("-1234567890123456.78" becomes
// "'-1234567890123456.78'"); everything else as it was.
std::string to_sqlite(const std::string& sql);

// Orders texts that are decimals by value ("0.00" equals "0"), before all other texts, which
// keep their byte order.
void register_decimal_collation(sqlite3* db);

}  // namespace pb
