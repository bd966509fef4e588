#pragma once
// The chart-of-accounts window's statements; every value is a bound host variable.
namespace fund::kemu_sql {

// Accounts of a class: first-level accounts carry the class number as their parent code.
inline constexpr const char* kClassCount =
    "SELECT COUNT(*) FROM a_kemu WHERE CAST(sjbm AS int) = ?";
// The has-children test of one item (a saved account's parent), a look-up in the index on sjbm.
inline constexpr const char* kHasChildren = "SELECT COUNT(*) FROM a_kemu WHERE sjbm = ?";
// Cursor c_kemu: the children of an account in code order, each with its has-children count (the
// count per child stays a look-up in the index on sjbm, inside the one statement).
inline constexpr const char* kChildrenWithCounts =
    "SELECT number, name, (SELECT COUNT(*) FROM a_kemu g WHERE g.sjbm = a_kemu.number) FROM a_kemu "
    "WHERE sjbm = ? ORDER BY number ASC";
inline constexpr const char* kDetails =
    "SELECT sjbm, type, yefx, mjkm FROM a_kemu WHERE number = ?";
inline constexpr const char* kParentType = "SELECT type FROM a_kemu WHERE number = ?";
inline constexpr const char* kInsert =
    "INSERT INTO a_kemu (number, type, name, sjbm, yefx, mjkm, jldw, slbs, dzbs) "
    "VALUES (?, ?, ?, ?, ?, ?, '', 0, 0)";
inline constexpr const char* kDelete = "DELETE FROM a_kemu WHERE number = ?";

}  // namespace fund::kemu_sql
