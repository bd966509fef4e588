#pragma once
// One hive file under the registry root, shared by every process of a run: each access takes an
// advisory lock on a companion lock file and checks the file's identity, so no process works on a
// stale copy. The parsed hive is kept per file and reused while that identity is unchanged.
#include <filesystem>
#include <functional>
#include <string>

#include "hive.h"
#include "win32/registry.h"

namespace win32::detail {

class HiveFile {
 public:
  HiveFile(std::filesystem::path folder, const std::string& hiveName);

  // Runs `read` on the current contents under a shared lock. A hive never written reads empty.
  LONG Read(const std::function<LONG(const Hive&)>& read) const;
  // Runs `change` under an exclusive lock and stores the hive when it answers ERROR_SUCCESS and
  // sets `changed`. A damaged file is never overwritten.
  LONG Write(const std::function<LONG(Hive&, bool& changed)>& change) const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::filesystem::path lock_;
};

}  // namespace win32::detail
