#pragma once
// A window's unit of work on sqlca for the life of a scope. It ends in commit() or, after a failed
// statement, in rollback(), whose text the window shows; a scope left without either (an early
// return, an exception) rolls back what it changed, so that nothing half done joins the next
// unit of work.
#include <string>

namespace fund {

class UnitOfWork {
 public:
  UnitOfWork() = default;
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;
  ~UnitOfWork();

  // Commits when the last statement went through; true when the work is kept. False leaves the
  // failure's text for rollback().
  bool commit();
  // Backs out the work after a failed statement and returns the database's text, read before the
  // rollback resets it.
  std::string rollback();
};

}  // namespace fund
