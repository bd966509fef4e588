// The adjusting-period servers HXSGLPeriodic.AdjustPeriodInfo and AdjustPeriodUpdate over the
// store: definitions (t_AdjustPeriod), statuses per year (t_AdjustPeriodStatus), in-use codes
// (t_AdjustPeriodUse, number 0 holding the answer for the account set as a whole), unposted
// vouchers (t_AdjustPeriodUnposted) and the may-add/delete/edit answers (t_AdjustPeriodRight).
#include <algorithm>
#include <cctype>

#include "com/error.h"
#include "com/recordset.h"
#include "database.h"
#include "objects.h"
#include "suite.h"

namespace suite {
namespace {

constexpr const char* kInfo = "HXSGLPeriodic.AdjustPeriodInfo";
constexpr const char* kUpdate = "HXSGLPeriodic.AdjustPeriodUpdate";

// Casting to unsigned char keeps std::tolower defined for bytes above 127. Lowercasing lets
// "getperiodrs" and "GetPeriodRS" find the same failure entry.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The failure the host chose for an operation: an answer of False, or a raised error.
bool Failing(const std::string& operation, const char* source) {
  // No entry for the operation means the real work runs. A raising entry throws error 5 with the
  // host's text, and any other entry returns true so that the caller answers False.
  auto& failures = Suite::Get().periodic_failures;
  auto it = failures.find(Lower(operation));
  if (it == failures.end()) return false;
  if (it->second.raise) throw com::ComError(5, it->second.text, source);
  return true;
}

com::Variant Records(const Rows& rows) {
  return com::Variant(com::MakePtr<com::Recordset>(rows.columns, rows.rows));
}

bool Allowed(const char* operation) {
  Rows rows = Suite::Get().db().Query(
      "SELECT FAllowed FROM t_AdjustPeriodRight WHERE FOperation = ?1", {operation}, kInfo);
  // A missing row means the operation is allowed, and only an FAllowed of 0 forbids it.
  return rows.rows.empty() || rows.rows[0][0].ToLong() != 0;
}

class AdjustPeriodInfo final : public com::AutoObject {
 public:
  AdjustPeriodInfo() : AutoObject("AdjustPeriodInfo") {
    DefineMethod("GetPeriodRS", [](com::Args&) -> com::Variant {
      // The failure check comes before any query, so a chosen failure never touches the store.
      if (Failing("GetPeriodRS", kInfo)) return false;
      return Records(Suite::Get().db().Query(
          "SELECT FNumber, FName, FDescription FROM t_AdjustPeriod ORDER BY FNumber", {}, kInfo));
    });
    DefineMethod("GetPeriodEntryRs", [](com::Args& a) -> com::Variant {
      if (Failing("GetPeriodEntryRs", kInfo)) return false;
      // Only the second argument, the year, is used. The LEFT JOIN keeps statuses whose definition
      // was deleted, with a NULL name.
      return Records(Suite::Get().db().Query(
          "SELECT s.FOpenStatus, s.FNumber, d.FName FROM t_AdjustPeriodStatus s "
          "LEFT JOIN t_AdjustPeriod d ON d.FNumber = s.FNumber WHERE s.FYear = ?1 ORDER BY "
          "s.FNumber",
          {a[1].ToLong()}, kInfo));
    });
    DefineMethod("CheckHaveUnPost", [](com::Args& a) -> com::Variant {
      if (Failing("CheckHaveUnPost", kInfo)) return false;
      // True when the year in a[1] has at least one unposted voucher for the period number in
      // a[2].
      return !Suite::Get()
                  .db()
                  .Query("SELECT 1 FROM t_AdjustPeriodUnposted WHERE FYear = ?1 AND FNumber = ?2",
                         {a[1].ToLong(), a[2].ToLong()}, kInfo)
                  .rows.empty();
    });
    DefineMethod("CheckAdjustIsUsed", [](com::Args& a) -> com::Variant {
      if (Failing("CheckAdjustIsUsed", kInfo)) return false;
      const Database& db = Suite::Get().db();
      // With a number, its code is returned, or 0 when no row exists. Without one, row number 0
      // answers for the whole set. If that row is missing, the answer is 1 when any period has a
      // nonzero code: rows (3, 0) and (5, 2) give 1.
      if (a.Has(1)) {
        Rows rows = db.Query("SELECT FCode FROM t_AdjustPeriodUse WHERE FNumber = ?1",
                             {a[1].ToLong()}, kInfo);
        return rows.rows.empty() ? 0 : rows.rows[0][0].ToLong();
      }
      Rows whole = db.Query("SELECT FCode FROM t_AdjustPeriodUse WHERE FNumber = 0", {}, kInfo);
      if (!whole.rows.empty()) return whole.rows[0][0].ToLong();
      Rows any = db.Query("SELECT COUNT(*) FROM t_AdjustPeriodUse WHERE FNumber > 0 AND FCode <> 0",
                          {}, kInfo);
      return any.rows[0][0].ToLong() > 0 ? 1 : 0;
    });
    struct May {
      const char* method;
      const char* operation;
    };
    // The three checks share one body. m is captured by value because the loop variable ends with
    // each pass.
    for (May m : {May{"CheckCanAddAdjustPeriod", "add"}, May{"CheckCandelAdjustPeriod", "delete"},
                  May{"CheckCanEditAdjustPeriod", "edit"}}) {
      DefineMethod(m.method, [m](com::Args&) -> com::Variant {
        if (Failing(m.method, kInfo)) return false;
        return Allowed(m.operation);
      });
    }
  }

 private:
  ~AdjustPeriodInfo() override = default;
};

// Runs the writes of one call as one unit of work.
template <class F>
void InTransaction(const Database& db, F&& writes) {
  // An exception from any write rolls back and is rethrown, so a failed call leaves none of its
  // writes in the store.
  db.Exec("BEGIN", {}, kUpdate);
  try {
    writes();
  } catch (...) {
    db.Exec("ROLLBACK", {}, kUpdate);
    throw;
  }
  db.Exec("COMMIT", {}, kUpdate);
}

// The items of a suite dictionary keyed "1", "2", ... in key order.
std::vector<com::Variant> Items(const com::Variant& rows) {
  // Reads keys "1" to "Count". With the suite's Dictionary a missing key in that range raises
  // error 9.
  std::vector<com::Variant> out;
  int count = com::Get(rows, "Count").ToLong();
  for (int i = 1; i <= count; ++i) {
    com::Variant item = com::Get(rows, "Item", std::to_string(i));
    out.push_back(item);
  }
  return out;
}

class AdjustPeriodUpdate final : public com::AutoObject {
 public:
  AdjustPeriodUpdate() : AutoObject("AdjustPeriodUpdate") {
    DefineMethod("SetAdjustVisible", [](com::Args& a) -> com::Variant {
      Suite& s = Suite::Get();
      // Only the second argument is traced, the same value that is stored.
      s.Trace("SetAdjustVisible", {a[1]});
      if (Failing("SetAdjustVisible", kUpdate)) return false;
      s.db().Exec(
          "INSERT INTO t_SystemProfile (FCategory, FKey, FValue) VALUES ('GL', 'AdjustVisible', "
          "?1) "
          "ON CONFLICT (FCategory, FKey) DO UPDATE SET FValue = excluded.FValue",
          {a[1].ToBool() ? "1" : "0"}, kUpdate);
      return true;
    });
    DefineMethod("DeleteRow", [](com::Args& a) -> com::Variant {
      Suite& s = Suite::Get();
      s.Trace("DeleteRow", {a[1]});
      if (Failing("DeleteRow", kUpdate)) return false;
      // Deleting a number that does not exist changes nothing and still answers True.
      s.db().Exec("DELETE FROM t_AdjustPeriod WHERE FNumber = ?1", {a[1].ToLong()}, kUpdate);
      return true;
    });
    DefineMethod("UpdateProfile", [](com::Args& a) -> com::Variant {
      Suite& s = Suite::Get();
      s.Trace("UpdateProfile", {a[1]});
      if (Failing("UpdateProfile", kUpdate)) return false;
      // Items are read before BEGIN, so a malformed dictionary raises before any transaction
      // starts.
      std::vector<com::Variant> items = Items(a[1]);
      InTransaction(s.db(), [&] {
        for (const auto& item : items)
          s.db().Exec(
              "INSERT INTO t_AdjustPeriod (FNumber, FName, FDescription) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (FNumber) DO UPDATE SET FName = excluded.FName, "
              "FDescription = excluded.FDescription",
              {com::Get(item, "Item", "FNumber").ToLong(),
               com::Get(item, "Item", "FName").ToString(),
               com::Get(item, "Item", "FDes").ToString()},
              kUpdate);
      });
      return true;
    });
    DefineMethod("UpdateVS", [](com::Args& a) -> com::Variant {
      Suite& s = Suite::Get();
      s.Trace("UpdateVS", {a[1]});
      if (Failing("UpdateVS", kUpdate)) return false;
      std::vector<com::Variant> items = Items(a[1]);
      InTransaction(s.db(), [&] {
        for (const auto& item : items)
          s.db().Exec(
              "INSERT INTO t_AdjustPeriodStatus (FYear, FNumber, FOpenStatus) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (FYear, FNumber) DO UPDATE SET FOpenStatus = excluded.FOpenStatus",
              {com::Get(item, "Item", "FYear").ToLong(), com::Get(item, "Item", "FPeriod").ToLong(),
               com::Get(item, "Item", "FStatus").ToLong()},
              kUpdate);
      });
      return true;
    });
  }

 private:
  ~AdjustPeriodUpdate() override = default;
};

}  // namespace

com::Ptr<com::Dispatch> MakeAdjustPeriodInfo() { return com::MakePtr<AdjustPeriodInfo>(); }
com::Ptr<com::Dispatch> MakeAdjustPeriodUpdate() { return com::MakePtr<AdjustPeriodUpdate>(); }

}  // namespace suite
