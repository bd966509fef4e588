#pragma once
// The chart-of-accounts window's statements; every value is a bound host variable.
namespace fund::kemu_sql {

// Accounts of a class: first-level accounts carry the class number as their parent code.
inline constexpr const char* kClassCount =
    "SELECT COUNT(*) FROM a_kemu WHERE CAST(sjbm AS int) = ?";
// Cursor c_kemu: the children of an account, in code order.
inline constexpr const char* kChildren =
    "SELECT number, name FROM a_kemu WHERE sjbm = ? ORDER BY number ASC";
// Run once per child appended to the tree, so it must stay a look-up in the index on sjbm.
inline constexpr const char* kHasChildren = "SELECT COUNT(*) FROM a_kemu WHERE sjbm = ?";
inline constexpr const char* kDetails =
    "SELECT sjbm, type, yefx, mjkm FROM a_kemu WHERE number = ?";
inline constexpr const char* kParentType = "SELECT type FROM a_kemu WHERE number = ?";
inline constexpr const char* kInsert =
    "INSERT INTO a_kemu (number, type, name, sjbm, yefx, mjkm, jldw, slbs, dzbs) "
    "VALUES (?, ?, ?, ?, ?, ?, '', 0, 0)";
inline constexpr const char* kDelete = "DELETE FROM a_kemu WHERE number = ?";

}  // namespace fund::kemu_sql
