#pragma once
// The suite's function lock, taken through the host's login object.
#include <string>

#include "com/variant.h"

namespace ledger::MNetControl {

// The login object the host stored for this process under "ZRLogin".
com::Variant GetLoginObject();
// Takes the lock; a refusal raises 16390 from "MNetControl.ExecFunc".
int ExecFunc(int mode, const std::string& func_code, int year, int period,
             const com::Variant& extra = com::Variant::Missing());
// Releases a task; the id becomes 0 once the login object confirms it.
void ReleaseFunc(int& task_id);
// The computer's name, or "NoName" when the system cannot tell it.
std::string GetComputerName();

// A function lock for the life of a scope. A scope that ends without Release (an error left it)
// releases the lock on its way out, keeping the error it reports.
class FunctionLock {
 public:
  FunctionLock() = default;
  FunctionLock(const FunctionLock&) = delete;
  FunctionLock& operator=(const FunctionLock&) = delete;
  ~FunctionLock();

  // Takes the lock as ExecFunc does.
  void Take(int mode, const std::string& func_code, int year, int period);
  // Releases it; an error raised here is the caller's, and the scope's end tries once more.
  void Release();

 private:
  int task_ = 0;
  bool released_ = false;
};

}  // namespace ledger::MNetControl
