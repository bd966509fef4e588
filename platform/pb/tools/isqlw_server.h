#pragma once
// The query tool on a database server through ODBC: the connection string in ISQLW_ODBC (a driver
// or data source and its options) completed by -S (host or host,port), -d, -U and the password.
#include <ostream>
#include <string>
#include <vector>

namespace isqlw {

// The statements of a script: split at semicolons outside quotes and comments.
std::vector<std::string> split_statements(const std::string& script);

// Runs every statement as one unit of work; the exit status as the tool gives it.
int run_on_server(const std::string& base, const std::string& server, const std::string& database,
                  const std::string& login, const std::string& password, const std::string& script,
                  std::ostream& out);

}  // namespace isqlw
