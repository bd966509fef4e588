#pragma once
// The transaction object `sqlca`: one database connection with embedded SQL. Every value a window
// passes is a bound host variable (`?` in the statement text). Work is always inside an explicit
// transaction that only commit() or rollback() ends (unless autocommit is set). Status after each
// statement: sqlcode 0 success, 100 no row, -1 error with the database's text in sqlerrtext.
//
// The back end follows the connection fields as the 4GL runtime does: dbms "ODBC" connects through
// the ODBC driver manager with the connection string in dbparm (ConnectString='...'); anything else
// opens the embedded SQLite database that `database` names.
//
// Each public statement (execute, select_into, query, execute_immediate, a cursor's open) and
// commit first asks the fault hook whether it must fail; a back end is only reached when not.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pb/fault_hook.h"
#include "pb/value.h"

namespace pb {

namespace detail {
class Backend;
class Statement;
}  // namespace detail

using Params = std::vector<Value>;

class Row {
 public:
  Row() = default;
  Row(std::vector<Value> values, std::vector<std::string> texts)
      : values_(std::move(values)), texts_(std::move(texts)) {}

  size_t size() const { return values_.size(); }
  const Value& value(size_t i) const { return values_.at(i); }
  bool is_null(size_t i) const { return pb::is_null(values_.at(i)); }
  // The column as the database renders it (NULL as "").
  const std::string& text(size_t i) const { return texts_.at(i); }
  std::int64_t integer(size_t i) const;  // NULL and non-numbers as 0
  std::optional<Decimal> decimal(size_t i) const;
  std::optional<DateTime> datetime(size_t i) const;

 private:
  std::vector<Value> values_;
  std::vector<std::string> texts_;
};

class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Connection fields as the host sets them. On SQLite `database` names the file (":memory:" for
  // a private in-memory database); on ODBC a successful connect fills servername ("host" or
  // "host,port"), database and logid from the connection string where they are empty.
  std::string dbms, servername, database, logid, logpass, dbparm;
  // Every statement its own unit of work (statements that refuse to run inside a transaction).
  bool autocommit = false;
  // The isolation of the units of work, as the runtime names them: "RU" read uncommitted, "RC"
  // read committed, "RR" repeatable read, "TS" serializable; empty: the database's default. A
  // change takes effect with the next unit of work. The embedded database is always serializable.
  std::string lock;

  long sqlcode = 0;
  long sqldbcode = 0;
  long sqlnrows = 0;
  std::string sqlerrtext;

  bool connect();
  void disconnect();
  bool connected() const { return backend_ != nullptr; }

  // Any statement; sqlnrows holds the rows it changed.
  void execute(const std::string& sql, const Params& params = {});
  // The first row of a query; sqlcode 100 and nothing when there is none.
  std::optional<Row> select_into(const std::string& sql, const Params& params = {});
  // Every row of a query (the host's inspection and the data windows).
  std::vector<Row> query(const std::string& sql, const Params& params = {});
  // Statement text built at run time, without host variables; may hold several statements.
  void execute_immediate(const std::string& sql);

  void commit();
  void rollback();

  // True while changes since the last commit or rollback wait for one of them.
  bool uncommitted() const;
  // The names of the database's own tables, sorted.
  std::vector<std::string> tables();

  // The test hook: a statement or commit fails as the server would fail it.
  FaultHook& faults() { return faults_; }

 private:
  friend class Cursor;
  std::unique_ptr<detail::Statement> prepare(const std::string& sql, const Params& params);
  bool ready();
  void fail();
  void succeed(long code = 0);
  // True, with the failure as status, when the hook fails this statement.
  bool injected(std::optional<std::string> text);

  std::unique_ptr<detail::Backend> backend_;
  bool autocommit_applied_ = false;
  std::string lock_applied_;
  FaultHook faults_;
};

// A declared cursor: open binds the host variables, fetch moves row by row.
class Cursor {
 public:
  Cursor(Transaction& trans, std::string sql);
  ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  void open(const Params& params = {});
  // True with the next row; false at the end (sqlcode 100) or on error (sqlcode -1).
  bool fetch(Row& row);
  void close();

 private:
  Transaction& trans_;
  std::string sql_;
  std::unique_ptr<detail::Statement> stmt_;
};

}  // namespace pb
