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

}  // namespace ledger::MNetControl
