// The shared property manager and the login object with its function-lock table.
#include "com/error.h"
#include "database.h"
#include "objects.h"
#include "suite.h"

namespace suite {
namespace {

// Hold state that outlives any one object. ShareProps reads and writes Suite::shared_properties by
// number and name, so every instance sees the same values; names compare with case, and an unset
// pair reads as Empty. Login locks a function by adding a t_TaskLock row in taskexec and returns
// its task id, which CommitTask later takes to delete that row.
class ShareProps final : public com::AutoObject {
 public:
  ShareProps() : AutoObject("ShareProps") {
    DefineMethod("GetProperty", [](com::Args& a) {
      auto& props = Suite::Get().shared_properties;
      auto it = props.find({a[0].ToLong(), a[1].ToString()});
      return it == props.end() ? com::Variant() : it->second;
    });
    DefineMethod("SetProperty", [](com::Args& a) {
      Suite::Get().shared_properties[{a[0].ToLong(), a[1].ToString()}] = a[2];
      return com::Variant();
    });
  }

 private:
  ~ShareProps() override = default;
};

// A function held by another user refuses the task; the holder's own tasks do not conflict.
class Login final : public com::AutoObject {
 public:
  Login() : AutoObject("ZRLogin") {
    DefineMethod("taskexec", [](com::Args& a) {
      Suite& s = Suite::Get();
      s.Trace("taskexec", a.values());
      std::string func = a[1].ToString();
      // Only locks held by other users block; the current user may hold any number of tasks on one
      // function, each with a row of its own.
      auto held =
          s.db().Query("SELECT FTaskID FROM t_TaskLock WHERE FFuncCode = ?1 AND FUserName <> ?2",
                       {func, s.user}, "ZRLogin.taskexec");
      // 0 means refused; the ids come from AUTOINCREMENT, which starts at 1, so 0 never names a
      // task.
      if (!held.rows.empty()) return com::Variant(0);
      s.db().Exec(
          "INSERT INTO t_TaskLock (FFuncCode, FUserName, FComputer, FMode, FYear, FPeriod, FExtra) "
          "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
          {func, s.user, a[2], a[0], a[4], a[5], a.Has(6) ? a[6] : com::Variant::Null()},
          "ZRLogin.taskexec");
      return com::Variant(static_cast<int>(s.db().LastInsertId()));
    });
    DefineMethod("CommitTask", [](com::Args& a) {
      Suite& s = Suite::Get();
      s.Trace("CommitTask", a.values());
      auto found = s.db().Query("SELECT FTaskID FROM t_TaskLock WHERE FTaskID = ?1", {a[0]},
                                "ZRLogin.CommitTask");
      // An unknown or already committed id answers False without raising.
      if (found.rows.empty()) return com::Variant(false);
      s.db().Exec("DELETE FROM t_TaskLock WHERE FTaskID = ?1", {a[0]}, "ZRLogin.CommitTask");
      return com::Variant(true);
    });
  }

 private:
  ~Login() override = default;
};

}  // namespace

com::Ptr<com::Dispatch> MakeShareProps() { return com::MakePtr<ShareProps>(); }
com::Ptr<com::Dispatch> MakeLoginObject() { return com::MakePtr<Login>(); }

}  // namespace suite
