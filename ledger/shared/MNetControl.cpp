/*
 * Takes and releases function locks through the login object, read from a shared property bag
 * under this process's id. ExecFunc requests a task with this machine's name and raises 16390 with
 * the lock-conflict text when the answer is not positive. ReleaseFunc commits a task. FunctionLock
 * ties a task to a scope and releases it in its destructor unless Release already ran.
 */
#include "MNetControl.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "MMTS.h"
#include "Strings.h"
#include "com/activation.h"
#include "com/error.h"

namespace ledger::MNetControl {
namespace {

constexpr std::size_t kNameBuffer = 40;

// Fills the buffer as the system call does: the name and its terminator, or false when the name
// does not fit. The environment's COMPUTERNAME names the machine where it is set.
bool QueryComputerName(char* buffer, std::size_t size) {
  // COMPUTERNAME wins over the host name. With the 40-byte buffer, at most 39 characters fit.
  // gethostname may truncate without a terminator, which the memchr check turns into false.
  if (const char* name = std::getenv("COMPUTERNAME")) {
    std::size_t n = std::strlen(name);
    if (n + 1 > size) return false;
    std::memcpy(buffer, name, n + 1);
    return true;
  }
  if (gethostname(buffer, size) != 0) return false;
  return std::memchr(buffer, '\0', size) != nullptr;
}

}  // namespace

// A new property bag is created on every call.
com::Variant GetLoginObject() {
  com::Variant bag = com::CreateObject(Strings::kShareProps);
  return com::Call(bag, "GetProperty", static_cast<int>(getpid()), "ZRLogin");
}

int ExecFunc(int mode, const std::string& func_code, int year, int period,
             const com::Variant& extra) {
  // extra is appended only when the caller passed one.
  std::vector<com::Variant> args{mode, func_code, GetComputerName(), 3, year, period};
  if (!extra.IsMissing()) args.push_back(extra);
  int task = com::Invoke(GetLoginObject(), "taskexec", com::kMethod, args).ToLong();
  if (task <= 0)
    com::Err().Raise(16390, "MNetControl.ExecFunc", MMTS::ResText(Strings::kLockConflict));
  return task;
}

// Zero means nothing is held; the id is cleared only when the commit answers true.
void ReleaseFunc(int& task_id) {
  if (task_id == 0) return;
  if (com::Call(GetLoginObject(), "CommitTask", task_id).ToBool()) task_id = 0;
}

// Errors from the release are trapped. When Trap answers true, the error info saved beforehand is
// put back.
FunctionLock::~FunctionLock() {
  if (released_) return;
  com::ErrorInfo reported = com::Err().Save();
  if (com::Trap([&] { ReleaseFunc(task_); })) com::Err().Restore(reported);
}

void FunctionLock::Take(int mode, const std::string& func_code, int year, int period) {
  task_ = ExecFunc(mode, func_code, year, period);
}

// released_ is set even when the commit did not clear task_, so the destructor does not try again.
void FunctionLock::Release() {
  ReleaseFunc(task_);
  released_ = true;
}

// A failed query gives "NoName", while an all-space name trims to empty.
std::string GetComputerName() {
  char buffer[kNameBuffer] = {};
  if (!QueryComputerName(buffer, sizeof buffer)) return "NoName";
  std::string name(buffer);
  std::size_t b = name.find_first_not_of(' ');
  return b == std::string::npos ? "" : name.substr(b, name.find_last_not_of(' ') - b + 1);
}

}  // namespace ledger::MNetControl
