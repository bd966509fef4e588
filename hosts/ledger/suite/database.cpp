/*
 * Wraps one SQLite connection, which is opened in the constructor and closed in the destructor.
 * Query prepares the statement and binds each variant to the parameter at its position, counting
 * from 1. It then collects the column names and every row converted back into variants. Exec is
 * Query with the rows thrown away. Any prepare or step failure becomes a ComError carrying E_FAIL,
 * SQLite's message and the source the caller names.
 */
#include "database.h"

#include <sqlite3.h>

#include <stdexcept>

#include "com/error.h"

namespace suite {
namespace {

// Store failures, as the suite's server objects report them (E_FAIL).
constexpr std::int32_t kStoreError = static_cast<std::int32_t>(0x80004005);

// Booleans are stored as integers. Strings and every type not listed go through ToString, and
// SQLITE_TRANSIENT makes SQLite copy the bytes because s is gone once the block ends.
void Bind(sqlite3_stmt* st, int i, const com::Variant& v) {
  switch (v.type()) {
    case com::VarType::Empty:
    case com::VarType::Null:
      sqlite3_bind_null(st, i);
      break;
    case com::VarType::Boolean:
    case com::VarType::Long:
      sqlite3_bind_int64(st, i, v.ToLong());
      break;
    case com::VarType::Double:
      sqlite3_bind_double(st, i, v.ToDouble());
      break;
    default: {
      std::string s = v.ToString();
      sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
  }
}

// The storage class of the stored value picks the variant type, not the column's declared type.
// Blobs fall to the default branch and are read as text.
com::Variant Column(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
      return com::Variant::Null();
    case SQLITE_INTEGER:
      return com::Variant(static_cast<int>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
      return com::Variant(sqlite3_column_double(st, i));
    default:
      return com::Variant(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                      sqlite3_column_bytes(st, i)));
  }
}

}  // namespace

Database::Database(const std::string& path) {
  // sqlite3_open can hand back a handle even when it fails, so the message is copied first and the
  // handle is closed before throwing.
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + path + ": " + msg);
  }
}

Database::~Database() { sqlite3_close(db_); }

Rows Database::Query(const std::string& sql, const std::vector<com::Variant>& params,
                     const std::string& source) const {
  sqlite3_stmt* st = nullptr;
  // A failed prepare leaves st null, so there is nothing to finalize before throwing.
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw com::ComError(kStoreError, sqlite3_errmsg(db_), source);
  // params[0] binds ?1, params[1] binds ?2, and so on. A parameter with no value stays NULL, as
  // SQLite leaves unbound parameters.
  for (std::size_t i = 0; i < params.size(); ++i) Bind(st, static_cast<int>(i + 1), params[i]);
  Rows out;
  for (int i = 0; i < sqlite3_column_count(st); ++i)
    out.columns.push_back(sqlite3_column_name(st, i));
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<com::Variant> row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(Column(st, i));
    out.rows.push_back(std::move(row));
  }
  // Any code other than SQLITE_DONE ends the loop as a failure, and the message is read before
  // finalize can change it.
  if (rc != SQLITE_DONE) {
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    throw com::ComError(kStoreError, msg, source);
  }
  sqlite3_finalize(st);
  return out;
}

void Database::Exec(const std::string& sql, const std::vector<com::Variant>& params,
                    const std::string& source) const {
  // Runs through Query so that writes get the same error handling, and the rows it returns are
  // discarded.
  Query(sql, params, source);
}

long long Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

}  // namespace suite
