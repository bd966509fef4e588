// The server back end: a connection through the ODBC driver manager, with manual commit. Texts
// travel as wide characters, decimals as their exact digits, date-times as timestamp structures.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "backend.h"
#include "pb/clock.h"
#include "pb/connect_string.h"
#include "utf16.h"

namespace pb::detail {
namespace {

// Wide texts are passed to the driver by reinterpreting char16_t buffers, which holds only if the
// sizes match.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t),
              "the driver manager's wide characters are UTF-16");

// SQL_SUCCESS_WITH_INFO counts as success. Any other code, including SQL_NO_DATA, is treated as a
// failure here.
bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The database's own words: drivers wrap them in [vendor][driver] tags, and the PostgreSQL driver
// adds a severity in front and a note of its own after them.
std::string server_text(std::string text) {
  // Example: "[vendor][driver]Bad name" becomes "Bad name". A '[' with no closing ']' ends the
  // stripping.
  while (!text.empty() && text[0] == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos) break;
    text.erase(0, close + 1);
  }
  for (const char* severity : {"ERROR:", "FATAL:"}) {
    // The severity word and the spaces after it go, so "ERROR:  no such table" becomes "no such
    // table".
    if (text.rfind(severity, 0) == 0) {
      text.erase(0, strlen(severity));
      text.erase(0, text.find_first_not_of(' '));
    }
  }
  // Everything from the driver's note on is cut, then trailing newlines and spaces.
  size_t note = text.find(";\nError while ");
  if (note != std::string::npos) text.erase(note);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Only the first diagnostic record is read. With no record, the code is -1 and the fallback text
// is used, and a native code of 0 is also reported as -1, so callers always see a nonzero code.
DbError diagnostics(SQLSMALLINT type, SQLHANDLE handle, const std::string& fallback) {
  SQLWCHAR state[6] = {0}, message[2048] = {0};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLRETURN rc =
      SQLGetDiagRecW(type, handle, 1, state, &native, message,
                     static_cast<SQLSMALLINT>(sizeof message / sizeof message[0]), &length);
  if (!succeeded(rc)) return {-1, fallback};
  // length counts characters and can exceed the buffer when the message was truncated, so it is
  // clamped to the 2047 characters actually held.
  size_t n = std::min<size_t>(length, sizeof message / sizeof message[0] - 1);
  return {native ? native : -1,
          server_text(to_utf8(reinterpret_cast<const char16_t*>(message), n))};
}

// Fifteen significant digits are kept. ".0" is added when the text looks like an integer: 3 gives
// "3.0", while "1e+20", "nan" and "inf" are left as they are.
std::string number_text(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  std::string s = buf;
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

// The fraction field stays 0, so seconds are whole.
SQL_TIMESTAMP_STRUCT timestamp_of(const DateTime& t) {
  SQL_TIMESTAMP_STRUCT ts{};
  ts.year = static_cast<SQLSMALLINT>(t.year);
  ts.month = static_cast<SQLUSMALLINT>(t.month);
  ts.day = static_cast<SQLUSMALLINT>(t.day);
  ts.hour = static_cast<SQLUSMALLINT>(t.hour);
  ts.minute = static_cast<SQLUSMALLINT>(t.minute);
  ts.second = static_cast<SQLUSMALLINT>(t.second);
  return ts;
}

// A host variable's value, held until the statement has run.
struct Parameter {
  std::u16string wide;
  std::string narrow;
  std::int64_t integer = 0;
  double real = 0;
  SQL_TIMESTAMP_STRUCT timestamp{};
  // Byte length or SQL_NULL_DATA. The driver reads it at execute time, so it lives here beside the
  // value rather than on the stack.
  SQLLEN indicator = 0;
};

class OdbcStatement : public Statement {
 public:
  OdbcStatement(SQLHSTMT stmt, DbError& error) : stmt_(stmt), error_(error) {}
  ~OdbcStatement() override { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

  // The order is prepare, compare host variable count, bind each value, execute, then describe the
  // result. Any failure leaves the diagnostics in the shared error.
  bool run(const std::u16string& sql, const Params& params) {
    if (!succeeded(SQLPrepareW(
            stmt_, reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(sql.c_str())), SQL_NTS)))
      return fail();
    // The count is compared only when the driver can report it. A mismatch is reported without
    // touching the driver's diagnostics.
    SQLSMALLINT expected = 0;
    if (succeeded(SQLNumParams(stmt_, &expected)) &&
        expected != static_cast<SQLSMALLINT>(params.size())) {
      error_ = {-1, "host variable count does not match the statement"};
      return false;
    }
    // Sized before any bind: the driver keeps pointers into these elements until SQLExecute, so
    // the vector must not reallocate once binding starts.
    parameters_.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i)
      if (!bind(static_cast<SQLUSMALLINT>(i + 1), params[i], parameters_[i])) return fail();
    SQLRETURN rc = SQLExecute(stmt_);
    // SQL_NO_DATA from execute, as for an update that touched no rows, is not an error.
    if (rc != SQL_NO_DATA && !succeeded(rc)) return fail();
    return settle();
  }

  // The database's own tables, as the driver's catalog lists them.
  bool list_tables() {
    // "%" matches every table name. The null catalog and schema leave those unrestricted.
    std::u16string all = u"%", kind = u"TABLE";
    if (!succeeded(SQLTablesW(stmt_, nullptr, 0, nullptr, 0,
                              reinterpret_cast<SQLWCHAR*>(all.data()), SQL_NTS,
                              reinterpret_cast<SQLWCHAR*>(kind.data()), SQL_NTS)))
      return fail();
    return settle();
  }

  Step step(Row& row) override {
    // A statement without result columns yields no rows, so Done is returned without a fetch.
    if (columns_ == 0) return Step::Done;
    SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) return Step::Done;
    if (!succeeded(rc)) {
      fail();
      return Step::Error;
    }
    std::vector<Value> values;
    std::vector<std::string> texts;
    values.reserve(columns_);
    texts.reserve(columns_);
    // Columns are read left to right, since many drivers allow SQLGetData only in ascending column
    // order. values and texts stay parallel, one entry each per column.
    for (SQLUSMALLINT i = 1; i <= columns_; ++i) {
      if (!read(i, values, texts)) {
        fail();
        return Step::Error;
      }
    }
    row = Row(std::move(values), std::move(texts));
    return Step::Row;
  }

  bool has_result_set() const override { return columns_ > 0; }
  long changes() const override { return changes_; }

 private:
  // Always returns false, so callers can end with "return fail();".
  bool fail() {
    error_ = diagnostics(SQL_HANDLE_STMT, stmt_, "the statement failed");
    return false;
  }

  // After the statement ran: its columns, or the rows it changed.
  bool settle() {
    SQLSMALLINT n = 0;
    if (!succeeded(SQLNumResultCols(stmt_, &n))) return fail();
    columns_ = static_cast<SQLUSMALLINT>(n);
    // The described SQL type of each column decides later how read fetches it.
    types_.assign(columns_, 0);
    for (SQLUSMALLINT i = 1; i <= columns_; ++i) {
      SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      SQLWCHAR name[128];
      if (!succeeded(
              SQLDescribeColW(stmt_, i, name, 128, &name_length, &type, &size, &digits, &nullable)))
        return fail();
      types_[i - 1] = type;
    }
    // Only statements without columns report changes, and only a positive count is kept; otherwise
    // changes_ stays 0.
    if (columns_ == 0) {
      SQLLEN rows = 0;
      if (succeeded(SQLRowCount(stmt_, &rows)) && rows > 0) changes_ = static_cast<long>(rows);
    }
    return true;
  }

  // One call operator per Value alternative. Each stores the value in p, whose address the driver
  // keeps until execution.
  bool bind(SQLUSMALLINT index, const Value& v, Parameter& p) {
    struct {
      SQLHSTMT stmt;
      SQLUSMALLINT index;
      Parameter& p;
      SQLRETURN operator()(std::monostate) const {
        // NULL is bound as a one-character wide varchar with a null indicator, so the column size
        // is never 0.
        p.indicator = SQL_NULL_DATA;
        return SQLBindParameter(stmt, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0,
                                nullptr, 0, &p.indicator);
      }
      SQLRETURN operator()(std::int64_t x) const {
        p.integer = x;
        return SQLBindParameter(stmt, index, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                &p.integer, 0, nullptr);
      }
      SQLRETURN operator()(double x) const {
        p.real = x;
        return SQLBindParameter(stmt, index, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                &p.real, 0, nullptr);
      }
      // Money and rates go as their exact digits, never through a binary fraction. The declared
      // precision holds every value a Decimal takes, so no driver rounds or refuses one.
      SQLRETURN operator()(const Decimal& x) const {
        constexpr SQLULEN kPrecision = Decimal::kMaxWholeDigits + Decimal::kScale;
        p.narrow = x.to_string();
        // The digit count serves both as the buffer length and as the indicator.
        p.indicator = static_cast<SQLLEN>(p.narrow.size());
        return SQLBindParameter(stmt, index, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_DECIMAL, kPrecision,
                                Decimal::kScale, p.narrow.data(), p.indicator, &p.indicator);
      }
      SQLRETURN operator()(const std::string& x) const {
        p.wide = to_utf16(x);
        // The length is in bytes: "abc" is 3 UTF-16 units, so 6. An empty text declares size 1,
        // because a size of 0 is not accepted.
        p.indicator = static_cast<SQLLEN>(p.wide.size() * sizeof(char16_t));
        return SQLBindParameter(stmt, index, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                                p.wide.empty() ? 1 : p.wide.size(), 0, p.wide.data(), p.indicator,
                                &p.indicator);
      }
      SQLRETURN operator()(const DateTime& x) const {
        p.timestamp = timestamp_of(x);
        // 19 is the width of "yyyy-mm-dd hh:mm:ss"; with 0 decimal digits, no fraction is sent.
        return SQLBindParameter(stmt, index, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                                SQL_TYPE_TIMESTAMP, 19, 0, &p.timestamp, 0, nullptr);
      }
    } binder{stmt_, index, p};
    return succeeded(std::visit(binder, v));
  }

  bool read(SQLUSMALLINT i, std::vector<Value>& values, std::vector<std::string>& texts) {
    SQLLEN indicator = 0;
    // The C type is picked from the described column type. A NULL in any branch breaks out to the
    // common null path below.
    switch (types_[i - 1]) {
      case SQL_BIT:
      case SQL_TINYINT:
      case SQL_SMALLINT:
      case SQL_INTEGER:
      case SQL_BIGINT: {
        SQLBIGINT x = 0;
        if (!succeeded(SQLGetData(stmt_, i, SQL_C_SBIGINT, &x, 0, &indicator))) return false;
        if (indicator == SQL_NULL_DATA) break;
        values.emplace_back(static_cast<std::int64_t>(x));
        texts.push_back(std::to_string(x));
        return true;
      }
      case SQL_REAL:
      case SQL_FLOAT:
      case SQL_DOUBLE: {
        double x = 0;
        if (!succeeded(SQLGetData(stmt_, i, SQL_C_DOUBLE, &x, 0, &indicator))) return false;
        if (indicator == SQL_NULL_DATA) break;
        values.emplace_back(x);
        texts.push_back(number_text(x));
        return true;
      }
      case SQL_DECIMAL:
      case SQL_NUMERIC: {
        // The digits as the server renders them: exact, and long keys stay whole.
        char buf[80] = {0};
        if (!succeeded(SQLGetData(stmt_, i, SQL_C_CHAR, buf, sizeof buf, &indicator))) return false;
        if (indicator == SQL_NULL_DATA) break;
        // Decimals come back as text Values holding the server's digits, not as numbers.
        values.emplace_back(std::string(buf));
        texts.emplace_back(buf);
        return true;
      }
      case SQL_TYPE_DATE:
      case SQL_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT ts{};
        if (!succeeded(SQLGetData(stmt_, i, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator)))
          return false;
        if (indicator == SQL_NULL_DATA) break;
        DateTime t{ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second};
        // Date columns show only the date part, and timestamps show the full date-time.
        std::string s = types_[i - 1] == SQL_TYPE_DATE ? t.date_string() : t.to_string();
        values.emplace_back(s);
        texts.push_back(std::move(s));
        return true;
      }
      default: {
        std::string s;
        if (!read_text(i, s, indicator)) return false;
        if (indicator == SQL_NULL_DATA) break;
        // Fixed-width columns come back padded; the windows compare and show them without it.
        if (types_[i - 1] == SQL_CHAR || types_[i - 1] == SQL_WCHAR)
          s.erase(s.find_last_not_of(' ') + 1);
        values.emplace_back(s);
        texts.push_back(std::move(s));
        return true;
      }
    }
    // A NULL column becomes an empty Value and an empty display text.
    values.emplace_back(std::monostate{});
    texts.emplace_back();
    return true;
  }

  // A text of any length, in pieces.
  bool read_text(SQLUSMALLINT i, std::string& out, SQLLEN& indicator) {
    std::u16string text;
    char16_t buf[1024];
    for (;;) {
      SQLRETURN rc = SQLGetData(stmt_, i, SQL_C_WCHAR, buf, sizeof buf, &indicator);
      if (rc == SQL_NO_DATA) break;
      if (!succeeded(rc)) return false;
      // A NULL ends the read at once and leaves out untouched. The caller sees it through
      // indicator.
      if (indicator == SQL_NULL_DATA) return true;
      // When the rest does not fit or its length is unknown, the buffer is full less its
      // terminating slot, so 1023 units.
      size_t chars = (indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) >= sizeof buf)
                         ? sizeof buf / sizeof buf[0] - 1
                         : static_cast<size_t>(indicator) / sizeof(char16_t);
      text.append(buf, chars);
      if (rc == SQL_SUCCESS) break;
    }
    out = to_utf8(text.data(), text.size());
    return true;
  }

  SQLHSTMT stmt_;
  // Shared with the backend that created the statement, so a statement must not outlive its
  // backend.
  DbError& error_;
  std::vector<Parameter> parameters_;
  SQLUSMALLINT columns_ = 0;
  std::vector<SQLSMALLINT> types_;
  long changes_ = 0;
};

class OdbcBackend : public Backend {
 public:
  // Open work is rolled back before disconnecting, so uncommitted changes are discarded, never
  // committed.
  ~OdbcBackend() override {
    if (dbc_) {
      if (connected_) {
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLDisconnect(dbc_);
      }
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  bool connect(Transaction& fields) override {
    auto cs = ConnectString::parse(dbparm_connect_string(fields.dbparm));
    // Fails both on a connect string that does not parse and on a dbparm without one.
    if (!cs || dbparm_connect_string(fields.dbparm).empty()) {
      error_ = {-1, "dbparm holds no ConnectString='...' to connect with"};
      return false;
    }
    // The login fields fill UID and PWD only where the connect string leaves them out.
    if (!cs->has("UID") && !fields.logid.empty()) cs->set("UID", fields.logid);
    if (!cs->has_password() && !fields.logpass.empty()) cs->set("PWD", fields.logpass);
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)) ||
        !succeeded(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION,
                                 reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
      error_ = {-1, "the ODBC driver manager cannot be used"};
      return false;
    }
    std::u16string text = to_utf16(cs->to_string());
    // SQL_DRIVER_NOPROMPT means the driver shows no dialog: missing details make the connection
    // fail.
    SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, reinterpret_cast<SQLWCHAR*>(text.data()),
                                     SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!succeeded(rc)) {
      error_ = diagnostics(SQL_HANDLE_DBC, dbc_, "cannot connect");
      return false;
    }
    // Set before autocommit is changed, so the destructor still disconnects if that step fails.
    connected_ = true;
    // Work runs with manual commit from the start, and the runtime commits or rolls back
    // explicitly.
    if (!set_autocommit(false)) return false;
    // What the connection names, for the programs the windows start against the same database.
    auto server = cs->get("Server") ? cs->get("Server") : cs->get("Servername");
    if (fields.servername.empty() && server)
      fields.servername = *server + (cs->get("Port") ? "," + *cs->get("Port") : "");
    if (fields.database.empty() && cs->get("Database")) fields.database = *cs->get("Database");
    if (fields.logid.empty() && cs->get("UID")) fields.logid = *cs->get("UID");
    return true;
  }

  std::unique_ptr<Statement> prepare(const std::string& sql, const Params& params) override {
    // The server's clock is brought in line before every statement, so a changed fixed clock takes
    // effect at once.
    if (!sync_clock()) return nullptr;
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &handle))) {
      error_ = diagnostics(SQL_HANDLE_DBC, dbc_, "no statement handle");
      return nullptr;
    }
    auto stmt = std::make_unique<OdbcStatement>(handle, error_);
    // On failure the unique_ptr frees the statement handle, and error_ already holds the reason.
    if (!stmt->run(to_utf16(sql), params)) return nullptr;
    // Only statements without a result set mark open work, and only under manual commit.
    if (!stmt->has_result_set() && !autocommit_) dirty_ = true;
    return stmt;
  }

  bool execute_immediate(const std::string& sql, long& changed) override {
    changed = 0;
    if (!sync_clock()) return false;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
      error_ = diagnostics(SQL_HANDLE_DBC, dbc_, "no statement handle");
      return false;
    }
    std::u16string text = to_utf16(sql);
    SQLRETURN rc = SQLExecDirectW(stmt, reinterpret_cast<SQLWCHAR*>(text.data()), SQL_NTS);
    // Each statement of the text has a result of its own.
    while (rc != SQL_NO_DATA) {
      if (!succeeded(rc)) {
        error_ = diagnostics(SQL_HANDLE_STMT, stmt, "the statement failed");
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        return false;
      }
      SQLLEN rows = 0;
      if (succeeded(SQLRowCount(stmt, &rows)) && rows > 0) changed = static_cast<long>(rows);
      rc = SQLMoreResults(stmt);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    // Any immediate text marks open work under manual commit, even one that only read.
    if (!autocommit_) dirty_ = true;
    return true;
  }

  bool commit() override { return end(SQL_COMMIT); }
  bool rollback() override {
    // The session's settings made in this unit of work go with it.
    clock_sent_ = false;
    return end(SQL_ROLLBACK);
  }
  // A driver tells no portable way whether work is open: any statement that is no query counts.
  bool uncommitted() const override { return dirty_; }

  std::vector<std::string> tables() override {
    std::vector<std::string> names;
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &handle))) return names;
    OdbcStatement stmt(handle, error_);
    Row row;
    if (stmt.list_tables())
      while (stmt.step(row) == Statement::Step::Row) names.push_back(row.text(2));
    std::sort(names.begin(), names.end());
    return names;
  }

  bool set_isolation(const std::string& lock) override {
    static const std::pair<const char*, SQLULEN> kLevels[] = {{"RU", SQL_TXN_READ_UNCOMMITTED},
                                                              {"RC", SQL_TXN_READ_COMMITTED},
                                                              {"RR", SQL_TXN_REPEATABLE_READ},
                                                              {"TS", SQL_TXN_SERIALIZABLE}};
    // An empty lock leaves the level unchanged and succeeds. Any code other than RU, RC, RR or TS
    // is an error.
    if (lock.empty()) return true;
    for (const auto& [name, level] : kLevels) {
      if (lock != name) continue;
      // The level of a unit of work is fixed when it starts: one that only read ends here.
      if (!end(SQL_COMMIT)) return false;
      if (succeeded(SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION,
                                      reinterpret_cast<SQLPOINTER>(level), 0)))
        return true;
      error_ = diagnostics(SQL_HANDLE_DBC, dbc_, "cannot change the isolation");
      return false;
    }
    error_ = {-1, "unknown lock " + lock};
    return false;
  }

  bool set_autocommit(bool on) override {
    // Turning it on commits the open unit of work, as the runtime does.
    SQLRETURN rc = SQLSetConnectAttr(
        dbc_, SQL_ATTR_AUTOCOMMIT,
        reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
    if (succeeded(rc)) {
      autocommit_ = on;
      // Turning it on also clears the open-work mark, since nothing stays uncommitted.
      if (on) dirty_ = false;
      return true;
    }
    error_ = diagnostics(SQL_HANDLE_DBC, dbc_, "cannot change autocommit");
    return false;
  }

 private:
  // Both commit and rollback clear the open-work mark only when the driver accepts the end.
  bool end(SQLSMALLINT how) {
    if (succeeded(SQLEndTran(SQL_HANDLE_DBC, dbc_, how))) {
      dirty_ = false;
      return true;
    }
    error_ =
        diagnostics(SQL_HANDLE_DBC, dbc_, how == SQL_COMMIT ? "commit failed" : "rollback failed");
    return false;
  }

  // A fixed clock of the runtime reaches the server's GETDATE() through the procedure the schema
  // script provides; a server never told keeps its own clock.
  bool sync_clock() {
    std::optional<DateTime> fixed = fixed_now();
    // Skipped when the sent clock is unchanged, or when none was ever sent and none is fixed.
    // Otherwise the procedure gets the time as text, or NULL once a fixed clock is cleared.
    if (clock_sent_ ? fixed == clock_ : !fixed) return true;
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &handle))) return false;
    OdbcStatement stmt(handle, error_);
    Params params = {fixed ? Value(fixed->to_string()) : Value()};
    if (!stmt.run(u"{call optdesk_set_now(?)}", params)) {
      error_.text = "cannot fix the server's clock: " + error_.text;
      return false;
    }
    Row ignored;
    // Any rows the procedure returns are drained before the handle is freed.
    while (stmt.step(ignored) == Statement::Step::Row) {
    }
    clock_ = fixed;
    clock_sent_ = true;
    return true;
  }

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
  bool autocommit_ = false;
  bool dirty_ = false;
  bool clock_sent_ = false;
  // The clock last sent to the server. It is only meaningful while clock_sent_ is set.
  std::optional<DateTime> clock_;
};

}  // namespace

// The backend starts with no handles; connect allocates them.
std::unique_ptr<Backend> make_odbc_backend() { return std::make_unique<OdbcBackend>(); }

}  // namespace pb::detail
