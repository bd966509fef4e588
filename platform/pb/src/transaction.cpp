/*
 * Runs the host's SQL through a back end chosen at connect time and reports each outcome in
 * sqlcode, sqldbcode, sqlerrtext and sqlnrows. sqlcode is 0 on success, 100 when no row was found
 * and -1 on failure. Statement calls first take any queued statement fault. Then ready() brings
 * the back end's isolation and autocommit in line with the host's fields, and only then does the
 * back end run the statement. Row turns stored values into integers, decimals and dates, and
 * Cursor keeps one prepared statement of the same Transaction open so that rows can be fetched one
 * at a time.
 */
#include "pb/transaction.h"

#include <strings.h>

#include <charconv>

#include "backend.h"

namespace pb {

// Doubles are truncated toward zero. NULL, dates, unreadable text and decimals beyond 64 bits all
// give 0.
std::int64_t Row::integer(size_t i) const {
  const Value& v = value(i);
  if (auto p = std::get_if<std::int64_t>(&v)) return *p;
  if (auto p = std::get_if<double>(&v)) return static_cast<std::int64_t>(*p);
  if (auto p = std::get_if<Decimal>(&v)) return p->whole().value_or(0);
  if (auto p = std::get_if<std::string>(&v)) {
    // Whole numbers first: keys such as product numbers are too long for a six-place decimal.
    std::int64_t whole = 0;
    // from_chars stops at the first non-digit without failing, so "7.00" yields 7 with end at the
    // point; only a complete match returns here.
    auto [end, ec] = std::from_chars(p->data(), p->data() + p->size(), whole);
    if (ec == std::errc() && end == p->data() + p->size()) return whole;
    // A server renders a whole DECIMAL with its places ("101010101001003.00" is no decimal here).
    if (ec == std::errc() && *end == '.' &&
        p->find_first_not_of('0', end - p->data() + 1) == std::string::npos)
      return whole;
    // Any other fraction, such as "7.5", goes through Decimal, whose whole() truncates it to 7.
    if (auto d = Decimal::parse(*p)) return d->whole().value_or(0);
  }
  return 0;
}

std::optional<Decimal> Row::decimal(size_t i) const {
  const Value& v = value(i);
  if (auto p = std::get_if<std::int64_t>(&v)) return Decimal::from_int(*p);
  if (auto p = std::get_if<double>(&v)) return Decimal::from_double(*p);
  if (auto p = std::get_if<Decimal>(&v)) return *p;
  // parse_stored also reads exponent forms such as "1.5e-3" that SQLite may have stored; NULL and
  // dates give no value.
  if (auto p = std::get_if<std::string>(&v)) return Decimal::parse_stored(*p);
  return std::nullopt;
}

std::optional<DateTime> Row::datetime(size_t i) const {
  if (auto p = std::get_if<DateTime>(&value(i))) return *p;
  // Numbers, NULL and unreadable texts have no date.
  if (auto p = std::get_if<std::string>(&value(i))) return DateTime::parse(*p);
  return std::nullopt;
}

Transaction::Transaction() = default;
Transaction::~Transaction() { disconnect(); }

// Reconnecting first drops the old back end, which rolls back its open work. The DBMS name "ODBC",
// in any case, picks ODBC; every other name, the empty one included, means SQLite.
bool Transaction::connect() {
  disconnect();
  backend_ = strcasecmp(dbms.c_str(), "ODBC") == 0 ? detail::make_odbc_backend()
                                                   : detail::make_sqlite_backend();
  if (!backend_->connect(*this)) {
    // fail() runs while backend_ still holds the failed back end, so its error code and text reach
    // the host before it is dropped.
    fail();
    backend_.reset();
    return false;
  }
  // A fresh back end starts with autocommit off and no lock set, so ready() pushes only the
  // settings that differ from that.
  autocommit_applied_ = false;
  lock_applied_.clear();
  succeed();
  return true;
}

// The back end rolls back what was not committed when it goes.
void Transaction::disconnect() { backend_.reset(); }

void Transaction::fail() {
  sqlcode = -1;
  sqlnrows = 0;
  // Without a back end there is no error to read, so the code is -1.
  sqldbcode = backend_ ? backend_->error().code : -1;
  sqlerrtext = backend_ ? backend_->error().text : "not connected";
}

// A present text refuses the call: the fields report a failure and the caller returns without
// touching the back end.
bool Transaction::injected(std::optional<std::string> text) {
  if (!text) return false;
  // What the server reports for a statement it refuses: nothing happened, the unit of work stays.
  sqlcode = -1;
  sqldbcode = -1;
  sqlnrows = 0;
  sqlerrtext = std::move(*text);
  return true;
}

// sqlnrows is left alone; each caller sets it afterwards where it has a count.
void Transaction::succeed(long code) {
  sqlcode = code;
  sqldbcode = 0;
  sqlerrtext.clear();
}

// Connected, with the autocommit flag as the host last set it.
bool Transaction::ready() {
  if (!backend_) {
    fail();
    return false;
  }
  // The lock changes only while no write is pending; until then lock_applied_ lags behind, and a
  // later call tries again.
  if (lock != lock_applied_ && !backend_->uncommitted()) {
    if (!backend_->set_isolation(lock)) {
      fail();
      return false;
    }
    lock_applied_ = lock;
  }
  if (autocommit != autocommit_applied_) {
    if (!backend_->set_autocommit(autocommit)) {
      fail();
      return false;
    }
    autocommit_applied_ = autocommit;
  }
  return true;
}

std::unique_ptr<detail::Statement> Transaction::prepare(const std::string& sql,
                                                        const Params& params) {
  if (!ready()) return nullptr;
  auto stmt = backend_->prepare(sql, params);
  if (!stmt) fail();
  return stmt;
}

void Transaction::execute(const std::string& sql, const Params& params) {
  if (injected(faults_.take_statement())) return;
  auto stmt = prepare(sql, params);
  if (!stmt) return;
  Row row;
  detail::Statement::Step step;
  // Steps to the end and discards any rows, so that the statement finishes and changes() holds its
  // count.
  while ((step = stmt->step(row)) == detail::Statement::Step::Row) {
  }
  if (step == detail::Statement::Step::Error) return fail();
  succeed();
  sqlnrows = stmt->changes();
}

std::optional<Row> Transaction::select_into(const std::string& sql, const Params& params) {
  if (injected(faults_.take_statement())) return std::nullopt;
  auto stmt = prepare(sql, params);
  if (!stmt) return std::nullopt;
  Row row;
  // Only the first row is read; the statement is finalized with the rest unread when stmt goes out
  // of scope.
  switch (stmt->step(row)) {
    case detail::Statement::Step::Row:
      succeed();
      sqlnrows = 1;
      return row;
    case detail::Statement::Step::Done:
      succeed(100);
      sqlnrows = 0;
      return std::nullopt;
    case detail::Statement::Step::Error:
      break;
  }
  fail();
  return std::nullopt;
}

std::vector<Row> Transaction::query(const std::string& sql, const Params& params) {
  std::vector<Row> rows;
  if (injected(faults_.take_statement())) return rows;
  auto stmt = prepare(sql, params);
  if (!stmt) return rows;
  Row row;
  detail::Statement::Step step;
  while ((step = stmt->step(row)) == detail::Statement::Step::Row) rows.push_back(std::move(row));
  if (step == detail::Statement::Step::Error) {
    fail();
    rows.clear();
    return rows;
  }
  bool result_set = stmt->has_result_set();
  // A SELECT that finds nothing gives 100. An UPDATE of 3 rows has no result set, so it gives
  // sqlcode 0 with sqlnrows 3 taken from changes().
  succeed(rows.empty() && result_set ? 100 : 0);
  sqlnrows = result_set ? static_cast<long>(rows.size()) : stmt->changes();
  return rows;
}

void Transaction::execute_immediate(const std::string& sql) {
  if (injected(faults_.take_statement())) return;
  if (!ready()) return;
  long changed = 0;
  // Unlike prepare, this passes the text without parameters, and the back end reports the changed
  // count through `changed`.
  if (!backend_->execute_immediate(sql, changed)) return fail();
  succeed();
  sqlnrows = changed;
}

void Transaction::commit() {
  if (!ready()) return;
  // A refused commit leaves the unit of work open, as on the server: the caller rolls it back.
  if (injected(faults_.take_commit())) return;
  // ready() runs before the commit fault is taken, so a pending lock or autocommit change still
  // applies first.
  if (!backend_->commit()) return fail();
  succeed();
}

void Transaction::rollback() {
  if (!ready()) return;
  if (!backend_->rollback()) return fail();
  succeed();
}

// Needs no ready(); without a back end nothing is pending.
bool Transaction::uncommitted() const { return backend_ && backend_->uncommitted(); }

std::vector<std::string> Transaction::tables() {
  if (!ready()) return {};
  return backend_->tables();
}

Cursor::Cursor(Transaction& trans, std::string sql) : trans_(trans), sql_(std::move(sql)) {}

Cursor::~Cursor() { close(); }

// Opening again drops the previous statement first. Rows are read only by fetch.
void Cursor::open(const Params& params) {
  close();
  if (trans_.injected(trans_.faults_.take_statement())) return;
  stmt_ = trans_.prepare(sql_, params);
  if (stmt_) trans_.succeed();
}

bool Cursor::fetch(Row& row) {
  // Only sqlcode and sqlerrtext change here; sqldbcode and sqlnrows keep their earlier values.
  if (!stmt_) {
    trans_.sqlcode = -1;
    trans_.sqlerrtext = "cursor is not open";
    return false;
  }
  switch (stmt_->step(row)) {
    case detail::Statement::Step::Row:
      trans_.succeed();
      return true;
    case detail::Statement::Step::Done:
      // The statement stays held after its last row until close or the next open.
      trans_.succeed(100);
      return false;
    case detail::Statement::Step::Error:
      break;
  }
  trans_.fail();
  return false;
}

void Cursor::close() { stmt_.reset(); }

}  // namespace pb
