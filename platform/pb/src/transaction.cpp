#include "pb/transaction.h"

#include <sqlite3.h>

#include <charconv>

#include "pb/clock.h"
#include "sql_functions.h"

namespace pb {

std::int64_t Row::integer(size_t i) const {
  const Value& v = value(i);
  if (auto p = std::get_if<std::int64_t>(&v)) return *p;
  if (auto p = std::get_if<double>(&v)) return static_cast<std::int64_t>(*p);
  if (auto p = std::get_if<std::string>(&v)) {
    // Whole numbers first: keys such as product numbers are too long for a six-place decimal.
    std::int64_t whole = 0;
    auto [end, ec] = std::from_chars(p->data(), p->data() + p->size(), whole);
    if (ec == std::errc() && end == p->data() + p->size()) return whole;
    if (auto d = Decimal::parse(*p)) return d->units() / Decimal::kUnit;
  }
  return 0;
}

std::optional<Decimal> Row::decimal(size_t i) const {
  const Value& v = value(i);
  if (auto p = std::get_if<std::int64_t>(&v)) return Decimal::from_int(*p);
  if (auto p = std::get_if<double>(&v)) return Decimal::from_double(*p);
  if (auto p = std::get_if<std::string>(&v)) return Decimal::parse(*p);
  return std::nullopt;
}

std::optional<DateTime> Row::datetime(size_t i) const {
  if (auto p = std::get_if<std::string>(&value(i))) return DateTime::parse(*p);
  return std::nullopt;
}

Transaction::~Transaction() { disconnect(); }

bool Transaction::connect() {
  disconnect();
  std::string path = database.empty() ? ":memory:" : database;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    fail();
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 5000);
  // Like the server, a reader must not hold off other programs' writers (the query tool runs while
  // this connection still has a read open); write-ahead logging gives that on a file.
  if (path != ":memory:") sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  register_sql_functions(db_);
  succeed();
  return true;
}

void Transaction::disconnect() {
  if (!db_) return;
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Transaction::fail() {
  sqlcode = -1;
  sqlnrows = 0;
  if (db_) {
    sqldbcode = sqlite3_extended_errcode(db_);
    sqlerrtext = sqlite3_errmsg(db_);
  } else {
    sqldbcode = -1;
    sqlerrtext = "not connected";
  }
}

bool Transaction::injected(std::optional<std::string> text) {
  if (!text) return false;
  // What the server reports for a statement it refuses: nothing happened, the unit of work stays.
  sqlcode = -1;
  sqldbcode = -1;
  sqlnrows = 0;
  sqlerrtext = std::move(*text);
  return true;
}

void Transaction::succeed(long code) {
  sqlcode = code;
  sqldbcode = 0;
  sqlerrtext.clear();
}

// SQLite commits each statement on its own unless a transaction is open, and a failing statement
// can end a transaction (RAISE(ROLLBACK)); so a new one starts before every statement.
bool Transaction::begin_if_needed() {
  if (!db_) {
    fail();
    return false;
  }
  // A transaction that has only read ends before the next statement, so each statement sees what
  // others committed meanwhile, as reads do on the server; one with writes, or with a cursor still
  // open, stays as it is.
  if (!sqlite3_get_autocommit(db_) && sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_READ) {
    bool busy = false;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
      busy = busy || sqlite3_stmt_busy(s);
    if (!busy) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  if (sqlite3_get_autocommit(db_) && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail();
    return false;
  }
  return true;
}

static int bind(sqlite3_stmt* stmt, int index, const Value& v) {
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

sqlite3_stmt* Transaction::prepare(const std::string& sql, const Params& params) {
  if (!begin_if_needed()) return nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    fail();
    return nullptr;
  }
  if (sqlite3_bind_parameter_count(stmt) != static_cast<int>(params.size())) {
    sqlite3_finalize(stmt);
    sqlcode = -1;
    sqldbcode = SQLITE_RANGE;
    sqlerrtext = "host variable count does not match the statement";
    return nullptr;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    if (bind(stmt, static_cast<int>(i) + 1, params[i]) != SQLITE_OK) {
      fail();
      sqlite3_finalize(stmt);
      return nullptr;
    }
  }
  return stmt;
}

Row Transaction::read_row(sqlite3_stmt* stmt) {
  int n = sqlite3_column_count(stmt);
  std::vector<Value> values;
  std::vector<std::string> texts;
  values.reserve(n);
  texts.reserve(n);
  for (int i = 0; i < n; ++i) {
    const unsigned char* text = sqlite3_column_text(stmt, i);
    std::string s = text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, i))
                         : std::string();
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER: values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i))); break;
      case SQLITE_FLOAT: values.emplace_back(sqlite3_column_double(stmt, i)); break;
      case SQLITE_NULL: values.emplace_back(std::monostate{}); break;
      default: values.emplace_back(s); break;
    }
    texts.push_back(std::move(s));
  }
  return Row(std::move(values), std::move(texts));
}

void Transaction::execute(const std::string& sql, const Params& params) {
  if (injected(faults_.take_statement())) return;
  sqlite3_stmt* stmt = prepare(sql, params);
  if (!stmt) return;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    fail();
  } else {
    succeed();
    sqlnrows = sqlite3_changes(db_);
  }
  sqlite3_finalize(stmt);
}

std::optional<Row> Transaction::select_into(const std::string& sql, const Params& params) {
  if (injected(faults_.take_statement())) return std::nullopt;
  sqlite3_stmt* stmt = prepare(sql, params);
  if (!stmt) return std::nullopt;
  std::optional<Row> row;
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    row = read_row(stmt);
    succeed();
    sqlnrows = 1;
  } else if (rc == SQLITE_DONE) {
    succeed(100);
    sqlnrows = 0;
  } else {
    fail();
  }
  sqlite3_finalize(stmt);
  return row;
}

std::vector<Row> Transaction::query(const std::string& sql, const Params& params) {
  std::vector<Row> rows;
  if (injected(faults_.take_statement())) return rows;
  sqlite3_stmt* stmt = prepare(sql, params);
  if (!stmt) return rows;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) rows.push_back(read_row(stmt));
  if (rc != SQLITE_DONE) {
    fail();
    rows.clear();
  } else {
    succeed(rows.empty() && sqlite3_column_count(stmt) > 0 ? 100 : 0);
    sqlnrows = sqlite3_column_count(stmt) > 0 ? static_cast<long>(rows.size()) : sqlite3_changes(db_);
  }
  sqlite3_finalize(stmt);
  return rows;
}

void Transaction::execute_immediate(const std::string& sql) {
  if (injected(faults_.take_statement())) return;
  if (!begin_if_needed()) return;
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    fail();
    if (error) sqlerrtext = error;
  } else {
    succeed();
    sqlnrows = sqlite3_changes(db_);
  }
  sqlite3_free(error);
}

void Transaction::commit() {
  if (!db_) return fail();
  // A refused commit leaves the unit of work open, as on the server: the caller rolls it back.
  if (injected(faults_.take_commit())) return;
  if (sqlite3_get_autocommit(db_) || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
    return succeed();
  fail();
}

void Transaction::rollback() {
  if (!db_) return fail();
  if (sqlite3_get_autocommit(db_) || sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK)
    return succeed();
  fail();
}

bool Transaction::uncommitted() const {
  return db_ && !sqlite3_get_autocommit(db_) && sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_WRITE;
}

std::vector<std::string> Transaction::tables() {
  std::vector<std::string> names;
  FaultHook::Pause pause(faults_);
  for (const Row& row : query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' "
                              "ESCAPE '!' ORDER BY name"))
    names.push_back(row.text(0));
  return names;
}

Cursor::~Cursor() { close(); }

void Cursor::open(const Params& params) {
  close();
  if (trans_.injected(trans_.faults_.take_statement())) return;
  stmt_ = trans_.prepare(sql_, params);
  if (stmt_) trans_.succeed();
}

bool Cursor::fetch(Row& row) {
  if (!stmt_) {
    trans_.sqlcode = -1;
    trans_.sqlerrtext = "cursor is not open";
    return false;
  }
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    row = Transaction::read_row(stmt_);
    trans_.succeed();
    return true;
  }
  if (rc == SQLITE_DONE) {
    trans_.succeed(100);
  } else {
    trans_.fail();
  }
  return false;
}

void Cursor::close() {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

}  // namespace pb
