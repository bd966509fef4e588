/*
 * commit() commits only when sqlcode is 0. rollback() reads sqlerrtext first, and the destructor
 * backs out anything still uncommitted.
 */
#include "unit_of_work.h"

#include "host_context.h"

namespace fund {

UnitOfWork::~UnitOfWork() {
  if (sqlca().uncommitted()) sqlca().rollback();
}

bool UnitOfWork::commit() {
  if (sqlca().sqlcode == 0) sqlca().commit();
  return sqlca().sqlcode == 0;
}

std::string UnitOfWork::rollback() {
  std::string error = sqlca().sqlerrtext;
  sqlca().rollback();
  return error;
}

}  // namespace fund
