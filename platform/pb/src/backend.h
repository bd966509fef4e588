#pragma once
// What `sqlca` needs from a database connection. The transaction object keeps the rules that the
// windows see (sqlcode, sqlnrows, select-into, cursors) in one place; a back end only runs
// statements and reports the database's own outcome.
#include <memory>
#include <string>
#include <vector>

#include "pb/transaction.h"

namespace pb::detail {

struct DbError {
  long code = 0;     // the database's own code (SQLite result code, ODBC native error)
  std::string text;  // the database's own text
};

// One statement with its host variables bound. Its work has been started: step() gives its rows.
class Statement {
 public:
  enum class Step { Row, Done, Error };
  virtual ~Statement() = default;
  virtual Step step(Row& row) = 0;
  virtual bool has_result_set() const = 0;
  // Rows an INSERT, UPDATE or DELETE changed, once step() returned Done.
  virtual long changes() const = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Uses the connection fields; may fill the ones the connection names (server, database, login).
  virtual bool connect(Transaction& fields) = 0;
  // Nothing, or a statement that failed to prepare or bind (error() tells why). Starts a
  // transaction unless autocommit is on.
  virtual std::unique_ptr<Statement> prepare(const std::string& sql, const Params& params) = 0;
  // Several statements without host variables; the rows they changed.
  virtual bool execute_immediate(const std::string& sql, long& changed) = 0;
  virtual bool commit() = 0;
  virtual bool rollback() = 0;
  // True while changes since the last commit or rollback wait for one of them.
  virtual bool uncommitted() const = 0;
  // The names of the database's own tables, sorted.
  virtual std::vector<std::string> tables() = 0;
  // Autocommit as the transaction object's flag says: every statement its own unit of work.
  virtual bool set_autocommit(bool on) = 0;
  // The isolation of the next unit of work ("RU", "RC", "RR", "TS"; empty: the database's default).
  // Ends a unit of work that has only read.
  virtual bool set_isolation(const std::string& lock) = 0;
  const DbError& error() const { return error_; }

 protected:
  DbError error_;
};

std::unique_ptr<Backend> make_sqlite_backend();
std::unique_ptr<Backend> make_odbc_backend();

}  // namespace pb::detail
