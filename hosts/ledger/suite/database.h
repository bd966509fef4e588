#pragma once
// The suite's SQLite store. Values travel as variants and every one is a bound parameter.
#include <string>
#include <vector>

#include "com/variant.h"

struct sqlite3;

namespace suite {

struct Rows {
  std::vector<std::string> columns;
  std::vector<std::vector<com::Variant>> rows;
};

class Database {
 public:
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Failures raise ComError with the store's message and the given source.
  Rows Query(const std::string& sql, const std::vector<com::Variant>& params = {},
             const std::string& source = "HXSBase") const;
  void Exec(const std::string& sql, const std::vector<com::Variant>& params = {},
            const std::string& source = "HXSBase") const;
  long long LastInsertId() const;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace suite
