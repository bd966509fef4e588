/*
 * Carries out the host script's commands on the database: refuse installs or drops a trigger that
 * aborts matching changes, fault arms or reports the fault hook of sqlca, lock sets the isolation
 * name for later units of work, and dbhash prints a hash of every table's sorted rows. refuse and
 * dbhash hold the fault hook paused while they run, so their own statements never use up an armed
 * fault. Refusals made in this process are kept in a static map from name to table, because the
 * server's DROP TRIGGER must name the table again.
 */
#include "db_commands.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>

#include "hostscript/numbers.h"
#include "hostscript/script.h"
#include "pb/runtime.h"

namespace fundhost {
namespace {

using hostscript::ScriptError;

// Wraps the name in double quotes and doubles any quote inside it, so a"b becomes "a""b" and any
// name stays a single SQL identifier.
std::string quote_identifier(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// FNV-1a: stable across runs and machines, enough to tell two states of a database apart.
void mix(std::uint64_t& h, const std::string& bytes) {
  // Each byte is XORed in first and then multiplied, which is the FNV-1a order; the unsigned
  // 64-bit product wraps modulo 2^64.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
}

// A text as an SQL string literal: the refusal's words go into trigger bodies, where no host
// variable can stand.
std::string literal(const std::string& text) {
  // Doubles every single quote, so it's becomes 'it''s' and the text can never end the literal
  // early.
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// Which table each refusal of this session watches, for dropping it again.
std::map<std::string, std::string>& refusals() {
  // A function-local static, so the map lives as long as the process; entries are added or removed
  // only after the matching statement has been committed.
  static std::map<std::string, std::string> tables;
  return tables;
}

}  // namespace

void refuse_command(const std::vector<std::string>& args, std::ostream&) {
  pb::Transaction& sqlca = pb::sqlca();
  // The command ends with a commit or a rollback of its own, which would also end the work a
  // window has left open.
  if (sqlca.uncommitted()) throw ScriptError("refuse: a unit of work is open");
  const std::string& name = args[1];
  // Any other dbms, such as the SQLite the host opens by default, gets SQLite's trigger syntax
  // with RAISE(ABORT, ...).
  const bool server = strcasecmp(sqlca.dbms.c_str(), "ODBC") == 0;  // PostgreSQL's dialect
  const std::string function = quote_identifier(name + "_refuse");
  std::string statement;
  // Only a refusal recorded in refusals() can be dropped, because the server form needs the table
  // it watches.
  if (args.size() == 3 && args[2] == "off") {
    auto table = refusals().find(name);
    if (table == refusals().end()) throw ScriptError("refuse: no refusal " + name);
    statement = server ? "DROP TRIGGER " + quote_identifier(name) + " ON " +
                             quote_identifier(table->second) + "; DROP FUNCTION " + function + "()"
                       : "DROP TRIGGER " + quote_identifier(name);
  } else if (args.size() == 6) {
    std::string event = args[3];
    // Uppercased so that insert, Update and DELETE are all accepted and written into the trigger
    // as keywords.
    for (char& c : event) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (event != "INSERT" && event != "UPDATE" && event != "DELETE")
      throw ScriptError("refuse: not insert, update or delete: " + args[3]);
    const std::string& condition = args[4];
    const std::string& text = args[5];
    // $refusal$ is the dollar-quote tag around the plpgsql body, so a text holding it would close
    // the body inside the message.
    if (text.find("$refusal$") != std::string::npos)
      throw ScriptError("refuse: the text holds $refusal$");
    const std::string on = " BEFORE " + event + " ON " + quote_identifier(args[2]);
    // The condition goes in verbatim. For example, refuse r t insert "x < 0" no on SQLite gives
    // CREATE TRIGGER "r" BEFORE INSERT ON "t" WHEN x < 0 BEGIN SELECT RAISE(ABORT, 'no'); END.
    statement =
        server
            ? "CREATE FUNCTION " + function +
                  "() RETURNS trigger LANGUAGE plpgsql AS $refusal$ BEGIN RAISE EXCEPTION '%', " +
                  literal(text) + "; END $refusal$; CREATE TRIGGER " + quote_identifier(name) + on +
                  " FOR EACH ROW WHEN (" + condition + ") EXECUTE FUNCTION " + function + "()"
            : "CREATE TRIGGER " + quote_identifier(name) + on + " WHEN " + condition +
                  " BEGIN SELECT RAISE(ABORT, " + literal(text) + "); END";
  } else {
    throw ScriptError(
        "usage: refuse NAME TABLE insert|update|delete CONDITION TEXT | refuse NAME off");
  }
  // While this guard lives, the trigger's own statement neither counts toward fault sql N nor
  // trips an armed fault commit.
  pb::FaultHook::Pause pause(sqlca.faults());
  sqlca.execute_immediate(statement);
  if (sqlca.sqlcode != 0) {
    // The error text is copied before the rollback, so the message reports why the trigger
    // statement failed.
    std::string error = sqlca.sqlerrtext;
    sqlca.rollback();
    throw ScriptError("refuse: " + error);
  }
  sqlca.commit();
  // A size of three can only be the off form here, because the other sizes have already thrown. An
  // existing name is overwritten with the new table.
  if (args.size() == 3) {
    refusals().erase(name);
  } else {
    refusals()[name] = args[2];
  }
}

void fault_command(const std::vector<std::string>& args, std::ostream& out) {
  pb::FaultHook& hook = pb::sqlca().faults();
  // With no arguments what stays empty, and the first branch takes the call.
  const std::string what = args.size() > 1 ? args[1] : "";
  // Reports each armed fault on its own line, for example fault sql 2 and then fault commit, and
  // prints fault off only when neither is armed.
  if (args.size() == 1) {
    if (hook.statements_to_go() > 0) out << "fault sql " << hook.statements_to_go() << "\n";
    if (hook.commit_armed()) out << "fault commit\n";
    if (hook.statements_to_go() == 0 && !hook.commit_armed()) out << "fault off\n";
  } else if (what == "sql" && (args.size() == 3 || args.size() == 4)) {
    // N must lie between 1 and the largest long, so 0, negative numbers and non-numbers all give
    // the error below.
    auto n = hostscript::parse_integer(args[2], 1, std::numeric_limits<long>::max());
    if (!n) throw ScriptError("not a statement count: " + args[2]);
    if (args.size() == 4) {
      hook.fail_statement(*n, args[3]);
    } else {
      hook.fail_statement(*n);
    }
  } else if (what == "commit" && args.size() <= 3) {
    if (args.size() == 3) {
      hook.fail_commit(args[2]);
    } else {
      hook.fail_commit();
    }
  } else if (what == "off" && args.size() == 2) {
    hook.clear();
  } else {
    throw ScriptError("usage: fault sql N [TEXT] | fault commit [TEXT] | fault off");
  }
}

void lock_command(const std::vector<std::string>& args, std::ostream& out) {
  pb::Transaction& sqlca = pb::sqlca();
  if (args.size() == 1) {
    out << "lock " << (sqlca.lock.empty() ? "default" : sqlca.lock) << "\n";
    return;
  }
  // Matches are exact and case-sensitive, so rc is rejected. An empty lock is what the no-argument
  // form prints as default.
  for (const char* level : {"RU", "RC", "RR", "TS"}) {
    if (args[1] != level) continue;
    sqlca.lock = level;
    return;
  }
  throw ScriptError("usage: lock RU|RC|RR|TS");
}

void dbhash_command(std::ostream& out) {
  pb::Transaction& sqlca = pb::sqlca();
  // The hash's own SELECTs must not use up a fault armed for a window's save.
  pb::FaultHook::Pause pause(sqlca.faults());
  // The FNV-1a 64-bit offset basis: with no tables the output is this value.
  std::uint64_t h = 14695981039346656037ull;
  for (const std::string& table : sqlca.tables()) {
    std::vector<std::string> rows;
    for (const pb::Row& row : sqlca.query("SELECT * FROM " + quote_identifier(table))) {
      std::string line;
      // NULL differs from an empty text; fields are separated by a byte no text holds.
      for (size_t i = 0; i < row.size(); ++i)
        line += (row.is_null(i) ? "\x01" : "\x02" + row.text(i)) + "\x1f";
      rows.push_back(std::move(line));
    }
    // A failed SELECT throws instead of producing a hash over partial data.
    if (sqlca.sqlcode == -1) throw ScriptError("dbhash: " + sqlca.sqlerrtext);
    // Sorted, so the hash depends on what the rows hold, not on the order they were written in.
    std::sort(rows.begin(), rows.end());
    // The table name and its \x1d terminator go in before its rows, so moving a row from one table
    // to another changes the hash. Each row ends with \x1e.
    mix(h, table + "\x1d");
    for (const auto& r : rows) mix(h, r + "\x1e");
  }
  char hex[20];
  // Always 16 lowercase hex digits, zero-padded.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  out << "dbhash " << hex << "\n";
}

}  // namespace fundhost
