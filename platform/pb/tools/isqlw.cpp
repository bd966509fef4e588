// isqlw -S SERVER -d DATABASE -U LOGIN [-P PASSWORD] -i SCRIPT [-o OUTPUT]
//
// The database server's command-line query tool: runs every statement of SCRIPT on the database
// DATABASE as one unit of work and writes what each statement did to OUTPUT. Callers pass the
// password in ISQLW_PASSWORD rather than with -P, so that it never shows on a command line.
// With ISQLW_ODBC set (a connection string naming a driver or data source) the database is on the
// server SERVER ("host" or "host,port") through ODBC; otherwise DATABASE is a SQLite file, which
// has no logins, so login and password are taken as given.
//
// Exit status: 0 when every statement succeeded and the work was committed, 1 when a statement
// failed (nothing of the script is kept), 2 for bad options, an unreadable script, an unwritable
// output file or a database that cannot be opened.
#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "isqlw_server.h"
#include "sql_functions.h"
#include "sqlite_dialect.h"

namespace {

int usage(const std::string& why) {
  std::cerr << "isqlw: " << why << "\n"
            << "usage: isqlw -S SERVER -d DATABASE -U LOGIN [-P PASSWORD] -i SCRIPT [-o OUTPUT]\n";
  return 2;
}

// Scripts name their files as the platform writes them, relative to the tool's directory.
std::string local_path(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

// A line that holds only GO ends a batch; here it just ends the statement before it, since scripts
// for the server often leave out the semicolons.
std::string without_batch_separators(const std::string& script) {
  std::istringstream in(script);
  std::string line, out;
  while (std::getline(in, line)) {
    std::string word;
    for (char c : line)
      if (c != ' ' && c != '\t' && c != '\r')
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out += (word == "GO" ? std::string(";") : line) + "\n";
  }
  return out;
}

std::string first_line(const char* sql, const char* end) {
  std::string text(sql, end);
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  text = text.substr(start);
  return text.substr(0, text.find('\n'));
}

class Database {
 public:
  ~Database() {
    if (db_) sqlite3_close_v2(db_);
  }
  bool open(const std::string& file, std::string& error) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      error = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // The host keeps its own connection open; wait for it rather than fail at once.
    sqlite3_busy_timeout(db_, 10000);
    pb::register_sql_functions(db_);
    return true;
  }
  bool exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  const char* error() const { return sqlite3_errmsg(db_); }
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Runs the statements one by one; stops at the first failure. Returns true when all succeeded.
bool run_script(Database& db, const std::string& text, std::ostream& out) {
  const std::string script = pb::to_sqlite(text);
  const char* sql = script.c_str();
  const char* end = sql + script.size();
  while (sql < end) {
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql, static_cast<int>(end - sql), &stmt, &tail) !=
        SQLITE_OK) {
      out << "error: " << db.error() << "\nin: " << first_line(sql, end) << "\n";
      return false;
    }
    const char* statement = sql;
    sql = tail;
    if (!stmt) continue;  // blanks, comments or a lone semicolon
    int columns = sqlite3_column_count(stmt);
    long rows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      ++rows;
      for (int i = 0; i < columns; ++i) {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        out << (i ? "|" : "") << (text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      out << "\n";
    }
    if (rc != SQLITE_DONE) {
      out << "error: " << db.error() << "\nin: " << first_line(statement, tail) << "\n";
      sqlite3_finalize(stmt);
      return false;
    }
    if (columns == 0) rows = sqlite3_changes(db.handle());
    sqlite3_finalize(stmt);
    out << "(" << rows << (rows == 1 ? " row" : " rows") << " affected)\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "isqlw (optdesk) " << OPTDESK_VERSION << "\n";
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << "usage: isqlw -S SERVER -d DATABASE -U LOGIN [-P PASSWORD] -i SCRIPT [-o OUTPUT]\n"
                 "Runs the SQL script on the database and writes what it did to OUTPUT.\n";
    return 0;
  }
  std::map<std::string, std::string> options;
  for (int i = 1; i < argc; i += 2) {
    std::string flag = argv[i];
    if (flag != "-S" && flag != "-d" && flag != "-U" && flag != "-P" && flag != "-i" &&
        flag != "-o")
      return usage("unknown option " + flag);
    if (i + 1 >= argc) return usage(flag + " needs a value");
    options[flag] = argv[i + 1];
  }
  for (const char* required : {"-S", "-d", "-U", "-i"})
    if (options[required].empty()) return usage(std::string(required) + " is required");
  const std::string database = options["-d"];
  const char* server_connection = std::getenv("ISQLW_ODBC");
  // A private in-memory database of this process would take the script and forget it.
  if (!server_connection && (database == ":memory:" || !std::filesystem::is_regular_file(database)))
    return usage("no database file " + database);

  std::ifstream script_file(local_path(options["-i"]), std::ios::binary);
  if (!script_file) return usage("cannot read " + options["-i"]);
  std::stringstream script_text;
  script_text << script_file.rdbuf();
  std::string script = script_text.str();
  if (script.rfind("\xEF\xBB\xBF", 0) == 0) script.erase(0, 3);

  std::ofstream output_file;
  if (!options["-o"].empty()) {
    output_file.open(local_path(options["-o"]), std::ios::binary | std::ios::trunc);
    if (!output_file) return usage("cannot write " + options["-o"]);
  }
  std::ostringstream discard;
  std::ostream& out = output_file.is_open() ? static_cast<std::ostream&>(output_file) : discard;

  if (server_connection) {
    const char* password = std::getenv("ISQLW_PASSWORD");
    int status = isqlw::run_on_server(server_connection, options["-S"], database, options["-U"],
                                      password ? password : options["-P"],
                                      without_batch_separators(script), out);
    out.flush();
    return status == 0 && output_file.is_open() && !output_file ? 2 : status;
  }

  Database db;
  std::string error;
  if (!db.open(database, error)) {
    out << "error: cannot open the database: " << error << "\n";
    return 2;
  }
  if (!db.exec("BEGIN IMMEDIATE")) {
    out << "error: " << db.error() << "\n";
    return 1;
  }
  if (!run_script(db, without_batch_separators(script), out)) {
    db.exec("ROLLBACK");
    out << "rolled back: nothing of the script was applied\n";
    return 1;
  }
  if (!db.exec("COMMIT")) {
    out << "error: " << db.error() << "\n";
    db.exec("ROLLBACK");
    return 1;
  }
  out.flush();
  return output_file.is_open() && !output_file ? 2 : 0;
}
