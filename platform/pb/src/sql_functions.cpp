/*
 * Adds to a SQLite connection three scalar functions that SQLite lacks, plus the DECIMAL collation
 * from sqlite_dialect. Each function reads its arguments through SQLite's value API and returns a
 * result that SQLite copies (SQLITE_TRANSIENT). Statements that name these functions will not
 * prepare on a connection until register_sql_functions has run on it.
 */
#include "sql_functions.h"

#include <sqlite3.h>

#include <string>

#include "pb/clock.h"
#include "sqlite_dialect.h"

namespace pb {
namespace {

// Characters without the trailing blanks, as the server counts them.
void len(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const unsigned char* text = sqlite3_value_text(argv[0]);
  int bytes = sqlite3_value_bytes(argv[0]);
  while (bytes > 0 && text[bytes - 1] == ' ') --bytes;
  sqlite3_int64 chars = 0;
  // Counts code points, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "né  " loses
  // its two blanks, and its three remaining bytes count as 2 characters.
  for (int i = 0; i < bytes; ++i)
    if ((text[i] & 0xC0) != 0x80) ++chars;
  sqlite3_result_int64(ctx, chars);
}

void getdate(sqlite3_context* ctx, int, sqlite3_value**) {
  std::string s = now().to_string();
  sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// NULL arguments count as empty texts, as the server's CONCAT treats them.
void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  std::string s;
  for (int i = 0; i < argc; ++i) {
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
    s.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])),
             sqlite3_value_bytes(argv[i]));
  }
  sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

}  // namespace

void register_sql_functions(sqlite3* db) {
  sqlite3_create_function(db, "LEN", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, len, nullptr,
                          nullptr);
  // Without SQLITE_DETERMINISTIC, SQLite may not treat the result as fixed, so the clock is read
  // on each call.
  sqlite3_create_function(db, "GETDATE", 0, SQLITE_UTF8, nullptr, getdate, nullptr, nullptr);
  // An argument count of -1 lets CONCAT take any number of arguments, none included, which gives
  // an empty text.
  sqlite3_create_function(db, "CONCAT", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, concat,
                          nullptr, nullptr);
  register_decimal_collation(db);
}

}  // namespace pb
