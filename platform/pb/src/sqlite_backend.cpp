// The embedded back end: a SQLite file (or a private in-memory database) with the server's
// functions registered, so that the windows' text runs unchanged.
#include <sqlite3.h>

#include "backend.h"
#include "sql_functions.h"
#include "sqlite_dialect.h"

namespace pb::detail {
namespace {

int bind(sqlite3_stmt* stmt, int index, const Value& v) {
  struct {
    sqlite3_stmt* s;
    int i;
    int operator()(std::monostate) const { return sqlite3_bind_null(s, i); }
    int operator()(std::int64_t x) const { return sqlite3_bind_int64(s, i, x); }
    int operator()(double x) const { return sqlite3_bind_double(s, i, x); }
    int operator()(const Decimal& x) const {
      return sqlite3_bind_text(s, i, x.to_string().c_str(), -1, SQLITE_TRANSIENT);
    }
    int operator()(const std::string& x) const {
      return sqlite3_bind_text(s, i, x.data(), static_cast<int>(x.size()), SQLITE_TRANSIENT);
    }
    int operator()(const DateTime& x) const {
      return sqlite3_bind_text(s, i, x.to_string().c_str(), -1, SQLITE_TRANSIENT);
    }
  } binder{stmt, index};
  return std::visit(binder, v);
}

Row read_row(sqlite3_stmt* stmt) {
  int n = sqlite3_column_count(stmt);
  std::vector<Value> values;
  std::vector<std::string> texts;
  values.reserve(n);
  texts.reserve(n);
  for (int i = 0; i < n; ++i) {
    const unsigned char* text = sqlite3_column_text(stmt, i);
    std::string s =
        text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, i))
             : std::string();
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER:
        values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)));
        break;
      case SQLITE_FLOAT:
        values.emplace_back(sqlite3_column_double(stmt, i));
        break;
      case SQLITE_NULL:
        values.emplace_back(std::monostate{});
        break;
      default:
        values.emplace_back(s);
        break;
    }
    texts.push_back(std::move(s));
  }
  return Row(std::move(values), std::move(texts));
}

class SqliteStatement : public Statement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, DbError& error)
      : db_(db), stmt_(stmt), error_(error) {}
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }

  Step step(Row& row) override {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
      row = read_row(stmt_);
      return Step::Row;
    }
    if (rc == SQLITE_DONE) {
      changes_ = sqlite3_changes(db_);
      return Step::Done;
    }
    error_ = {sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
    return Step::Error;
  }
  bool has_result_set() const override { return sqlite3_column_count(stmt_) > 0; }
  long changes() const override { return changes_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  DbError& error_;
  long changes_ = 0;
};

class SqliteBackend : public Backend {
 public:
  ~SqliteBackend() override {
    if (!db_) return;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }

  bool connect(Transaction& fields) override {
    std::string path = fields.database.empty() ? ":memory:" : fields.database;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      fail();
      return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    // Like the server, a reader must not hold off other programs' writers (the query tool runs
    // while this connection still has a read open); write-ahead logging gives that on a file.
    if (path != ":memory:") sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    register_sql_functions(db_);
    return true;
  }

  std::unique_ptr<Statement> prepare(const std::string& sql, const Params& params) override {
    if (!begin_if_needed()) return nullptr;
    sqlite3_stmt* stmt = nullptr;
    const std::string text = to_sqlite(sql);
    if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) !=
        SQLITE_OK) {
      fail();
      return nullptr;
    }
    auto statement = std::make_unique<SqliteStatement>(db_, stmt, error_);
    if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size())) {
      error_ = {SQLITE_RANGE, "host variable count does not match the statement"};
      return nullptr;
    }
    for (size_t i = 0; i < params.size(); ++i) {
      if (bind(stmt, static_cast<int>(i) + 1, params[i]) != SQLITE_OK) {
        fail();
        return nullptr;
      }
    }
    return statement;
  }

  bool execute_immediate(const std::string& sql, long& changed) override {
    if (!begin_if_needed()) return false;
    char* message = nullptr;
    bool ok = sqlite3_exec(db_, to_sqlite(sql).c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok) {
      fail();
      if (message) error_.text = message;
    }
    sqlite3_free(message);
    changed = ok ? sqlite3_changes(db_) : 0;
    return ok;
  }

  bool commit() override { return end("COMMIT"); }
  bool rollback() override { return end("ROLLBACK"); }
  bool uncommitted() const override {
    return !sqlite3_get_autocommit(db_) && sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_WRITE;
  }

  std::vector<std::string> tables() override {
    std::vector<std::string> names;
    auto stmt = prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE "
        "'!' "
        "ORDER BY name",
        {});
    Row row;
    while (stmt && stmt->step(row) == Statement::Step::Row) names.push_back(row.text(0));
    return names;
  }

  // One writer at a time: every unit of work is serializable already.
  bool set_isolation(const std::string& lock) override {
    if (lock.empty() || lock == "RU" || lock == "RC" || lock == "RR" || lock == "TS") return true;
    error_ = {SQLITE_MISUSE, "unknown lock " + lock};
    return false;
  }

  bool set_autocommit(bool on) override {
    autocommit_ = on;
    // Turning it on ends the open unit of work with a commit, as the runtime does.
    return !on || commit();
  }

 private:
  void fail() {
    if (db_) {
      error_ = {sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
    } else {
      error_ = {SQLITE_NOMEM, "out of memory"};
    }
  }

  bool end(const char* verb) {
    if (sqlite3_get_autocommit(db_) ||
        sqlite3_exec(db_, verb, nullptr, nullptr, nullptr) == SQLITE_OK)
      return true;
    fail();
    return false;
  }

  // SQLite commits each statement on its own unless a transaction is open, and a failing
  // statement can end a transaction (RAISE(ROLLBACK)); so a new one starts before every statement.
  bool begin_if_needed() {
    // A transaction that has only read ends before the next statement, so each statement sees what
    // others committed meanwhile, as reads do on the server; one with writes, or with a cursor
    // still open, stays as it is.
    if (!sqlite3_get_autocommit(db_) && sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_READ) {
      bool busy = false;
      for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        busy = busy || sqlite3_stmt_busy(s);
      if (!busy) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (autocommit_) return true;
    if (sqlite3_get_autocommit(db_) &&
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail();
      return false;
    }
    return true;
  }

  sqlite3* db_ = nullptr;
  bool autocommit_ = false;
};

}  // namespace

std::unique_ptr<Backend> make_sqlite_backend() { return std::make_unique<SqliteBackend>(); }

}  // namespace pb::detail
