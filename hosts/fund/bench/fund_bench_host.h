#pragma once
// A minimal fund host for benchmarks: a database (in memory, or on a server) with the host's
// schema, the signed-in society, the host's data-window objects and function w_key, and the window
// library loaded as the host loads it. Questions are answered Yes, other boxes OK.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "dataobjects.h"
#include "embedded_sql.h"
#include "pb/runtime.h"
#include "ui/message_box.h"

namespace fundbench {

// Points `t` at a server through the ODBC connection string `odbc`; the password comes from
// OPTDESK_ODBC_PASSWORD.
inline void use_odbc(pb::Transaction& t, const std::string& odbc) {
  t.dbms = "ODBC";
  t.dbparm = "ConnectString='" + odbc + "'";
  const char* password = std::getenv("OPTDESK_ODBC_PASSWORD");
  t.logpass = password ? password : "";
}

// On a server through ODBC when `odbc` names one (a connection string; the password comes from
// OPTDESK_ODBC_PASSWORD), else in memory.
inline void start_host(const std::string& odbc = "") {
  pb::Runtime& rt = pb::Runtime::instance();
  rt.reset();
  for (const char* g : {"gs_userqybm", "gs_usergrant", "gs_username"}) rt.declare_global(g);
  rt.global("gs_userqybm") = "101010101001";
  rt.global("gs_usergrant") = "1111111111";
  rt.global("gs_username") = "bench";
  rt.register_function("w_key", [](const std::vector<std::string>&) { return 0L; });
  fundhost::register_dataobjects();
  ui::set_message_box_handler([](const ui::MessageBoxRequest& r) {
    return r.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok;
  });
  pb::Transaction& sqlca = rt.sqlca();
  sqlca.disconnect();
  if (odbc.empty()) {
    sqlca.database = ":memory:";
  } else {
    use_odbc(sqlca, odbc);
  }
  if (!sqlca.connect()) throw std::runtime_error(sqlca.sqlerrtext);
  sqlca.execute_immediate(fundhost::kSchemaSql);
  if (sqlca.sqlcode != 0) throw std::runtime_error(sqlca.sqlerrtext);
  sqlca.commit();
  rt.load_library(FUND_LIBRARY);
}

// Runs a statement on sqlca and commits; throws with the database's text when it fails.
inline void run(const std::string& sql, const pb::Params& params = {}) {
  pb::Transaction& sqlca = pb::sqlca();
  sqlca.execute(sql, params);
  if (sqlca.sqlcode != 0) throw std::runtime_error(sql + ": " + sqlca.sqlerrtext);
}

// prefix followed by n with leading zeros to `width` digits.
inline std::string code(const std::string& prefix, int n, size_t width) {
  std::string digits = std::to_string(n);
  return prefix + std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

inline void add_account(const std::string& number, const std::string& parent, int leaf) {
  run("INSERT INTO a_kemu (number, type, name, sjbm, yefx, mjkm, jldw, slbs, dzbs) "
      "VALUES (?, '资产类', ?, ?, 1, ?, '', 0, 0)",
      {number, "科目" + number, parent, std::int64_t{leaf}});
}

}  // namespace fundbench
