/*
 * Runs a script on a database server through ODBC. The caller's connection string is completed
 * with server, port, database and login, and a pb::Transaction connects with it. Each split
 * statement is then sent on that one connection, and its rows go to out as pipe-separated fields,
 * followed by the affected count. The first failure rolls back and returns 1; otherwise a commit
 * ends the work.
 */
#include "isqlw_server.h"

#include "pb/connect_string.h"
#include "pb/transaction.h"

namespace isqlw {

// Quoted text is copied whole so its semicolons never split. A line comment becomes a newline and
// a block comment a space. flush keeps only pieces with a non-blank character, so empty statements
// vanish.
std::vector<std::string> split_statements(const std::string& script) {
  std::vector<std::string> statements;
  std::string current;
  auto flush = [&] {
    if (current.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(current);
    current.clear();
  };
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c == '\'' || c == '"') {
      // Through the closing quote; a doubled quote stays inside.
      size_t end = i + 1;
      while (end < script.size() &&
             !(script[end] == c && (end + 1 >= script.size() || script[end + 1] != c)))
        end += script[end] == c ? 2 : 1;
      current.append(script, i, end - i + 1);
      i = end;
    } else if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      size_t end = script.find('\n', i);
      i = end == std::string::npos ? script.size() : end;
      current += '\n';
    } else if (c == '/' && i + 1 < script.size() && script[i + 1] == '*') {
      size_t end = script.find("*/", i + 2);
      i = end == std::string::npos ? script.size() : end + 1;
      current += ' ';
    } else if (c == ';') {
      flush();
    } else {
      current += c;
    }
  }
  flush();
  return statements;
}

namespace {

// Callers pass only statements kept by split_statements, which hold a non-blank character, so
// start is never npos.
std::string first_line(const std::string& statement) {
  size_t start = statement.find_first_not_of(" \t\r\n");
  std::string text = statement.substr(start);
  return text.substr(0, text.find('\n'));
}

}  // namespace

int run_on_server(const std::string& base, const std::string& server, const std::string& database,
                  const std::string& login, const std::string& password, const std::string& script,
                  std::ostream& out) {
  auto cs = pb::ConnectString::parse(base);
  if (!cs) {
    out << "error: ISQLW_ODBC is not a connection string\n";
    return 2;
  }
  // For example, "db1,1433" sets Server to db1 and Port to 1433. Without a comma the whole text is
  // the server and no port is set.
  size_t comma = server.find(',');
  cs->set("Server", server.substr(0, comma));
  if (comma != std::string::npos) cs->set("Port", server.substr(comma + 1));
  cs->set("Database", database);
  cs->set("UID", login);
  pb::Transaction t;
  t.dbms = "ODBC";
  t.dbparm = "ConnectString='" + cs->to_string() + "'";
  t.logpass = password;
  if (!t.connect()) {
    out << "error: cannot open the database: " << t.sqlerrtext << "\n";
    return 2;
  }
  for (const std::string& statement : split_statements(script)) {
    auto rows = t.query(statement);
    // Only sqlcode -1 counts as failure, and the rollback undoes every statement sent before it.
    if (t.sqlcode == -1) {
      out << "error: " << t.sqlerrtext << "\nin: " << first_line(statement) << "\n";
      t.rollback();
      out << "rolled back: nothing of the script was applied\n";
      return 1;
    }
    for (const pb::Row& row : rows) {
      for (size_t i = 0; i < row.size(); ++i)
        out << (i ? "|" : "") << (row.is_null(i) ? "NULL" : row.text(i));
      out << "\n";
    }
    out << "(" << t.sqlnrows << (t.sqlnrows == 1 ? " row" : " rows") << " affected)\n";
  }
  t.commit();
  if (t.sqlcode != 0) {
    out << "error: " << t.sqlerrtext << "\n";
    return 1;
  }
  return 0;
}

}  // namespace isqlw
