#pragma once
// The accounting initialisation window's statements; every value is a bound host variable. Balance
// rows belong to a society through the region code that starts their key.
namespace fund::first_month_sql {

inline constexpr const char* kPeriods = "SELECT qyqj, kjqj FROM a_jbcs WHERE qybm = ?";
// Business data of the books, emptied when the enabling period is changed, in this order.
inline constexpr const char* kEmptyBusiness[] = {"DELETE FROM a_jzpz", "DELETE FROM ah_jzpz",
                                                 "DELETE FROM ff_loan", "DELETE FROM ff_share"};
inline constexpr const char* kDeleteBasic = "DELETE FROM a_jbcs WHERE qybm = ?";
inline constexpr const char* kDeleteBalances =
    "DELETE FROM a_zzye WHERE SUBSTRING(number, 1, 12) = ?";
inline constexpr const char* kInsertBasic =
    "INSERT INTO a_jbcs (qybm, qyqj, kjqj) VALUES (?, ?, '')";
inline constexpr const char* kAccounts = "SELECT number FROM a_kemu ORDER BY number";
inline constexpr const char* kInsertBalance =
    "INSERT INTO a_zzye (number, kmbm, kjqj, qcjf, qcdf, bqjf, bqdf, qmjf, qmdf, up_data, up_time, "
    "up_name) "
    "VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 1, GETDATE(), ?)";

// The society's balance rows with the leaf flag of their account.
inline constexpr const char* kOpenings =
    "SELECT a_zzye.number, a_zzye.kmbm, a_zzye.qcjf, a_zzye.qcdf, a_kemu.mjkm FROM a_zzye "
    "JOIN a_kemu ON a_kemu.number = a_zzye.kmbm WHERE SUBSTRING(a_zzye.number, 1, 12) = ?";
// Run once per non-leaf account: a look-up by the row's key.
inline constexpr const char* kWriteRollup = "UPDATE a_zzye SET qcjf = ?, qcdf = ? WHERE number = ?";
inline constexpr const char* kSetPeriod =
    "UPDATE a_zzye SET kjqj = ? WHERE SUBSTRING(number, 1, 12) = ?";
inline constexpr const char* kRekey =
    "UPDATE a_zzye SET number = CONCAT(SUBSTRING(number, 1, 12), ?, SUBSTRING(number, 19, 4)) "
    "WHERE SUBSTRING(number, 1, 12) = ?";
inline constexpr const char* kEnableBasic =
    "UPDATE a_jbcs SET kjqj = ?, qyqj = ?, jsqsrq = ?, jszzrq = ? WHERE SUBSTRING(qybm, 1, 12) = ?";

}  // namespace fund::first_month_sql
