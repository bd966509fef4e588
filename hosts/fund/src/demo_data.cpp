#include "demo_data.h"

#include <cstdio>
#include <string>

#include "embedded_sql.h"
#include "pb/clock.h"

namespace fundhost {
namespace {

// demo.sql enables the society's books in this period; they move to the clock's month.
constexpr const char* kSociety = "101010101001";

}  // namespace

bool load_demo_data(pb::Transaction& sqlca) {
  sqlca.execute_immediate(kDemoSql);
  if (sqlca.sqlcode != 0) return false;
  const pb::DateTime now = pb::now();
  char period[16];
  std::snprintf(period, sizeof period, "%04d%02d", now.year, now.month);
  // Enabled in the first month, as w_first_month writes it: settlement from the month's first
  // day to the year's last. The balances were made that month, on its first morning, so that
  // two runs on one day hold the same rows.
  const pb::DateTime start{now.year, now.month, 1, 0, 0, 0}, end{now.year, 12, 31, 0, 0, 0},
      made{now.year, now.month, 1, 9, 0, 0};
  sqlca.execute("UPDATE a_jbcs SET qyqj = ?, kjqj = ?, jsqsrq = ?, jszzrq = ? WHERE qybm = ?",
                {std::string(period), std::string(period), start, end, std::string(kSociety)});
  if (sqlca.sqlcode != 0) return false;
  sqlca.execute(
      "UPDATE a_zzye SET number = CONCAT(SUBSTRING(number, 1, 12), ?, SUBSTRING(number, 19, 4)), "
      "kjqj = ?, up_time = ? WHERE SUBSTRING(number, 1, 12) = ?",
      {std::string(period), std::string(period), made, std::string(kSociety)});
  return sqlca.sqlcode == 0;
}

}  // namespace fundhost
