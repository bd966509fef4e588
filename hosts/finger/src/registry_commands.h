#pragma once
// finger-host's registry: the `reg` commands, and the values the module writes, each printed as a
// `reg write` line (the host's own writes are not the module's and print nothing).
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hostscript/command_table.h"

namespace fingerhost {

class RegistryCommands {
 public:
  using Args = hostscript::Args;

  explicit RegistryCommands(std::ostream& out) : out_(out) {}

  void RegSet(const Args&);
  void RegDelete(const Args&);
  void RegReadOnly(const Args&);
  void RegPrint(const Args&);

  // Prints each value the module writes from now on; `tell` also hears each line.
  void WatchWrites(std::function<void(const std::string& line)> tell);
  void StopWatching();
  // The module's writes since the last Forget, and those told of by the elevated process.
  const std::vector<std::string>& Written() const { return written_; }
  void Forget() { written_.clear(); }
  void Add(const std::string& line) { written_.push_back(line); }

  // The host writes for itself while one lives.
  class HostWrite {
   public:
    explicit HostWrite(RegistryCommands& registry) : flag_(registry.hostWriting_) { flag_ = true; }
    HostWrite(const HostWrite&) = delete;
    HostWrite& operator=(const HostWrite&) = delete;
    ~HostWrite() { flag_ = false; }

   private:
    bool& flag_;
  };

 private:
  std::ostream& out_;
  bool hostWriting_ = false;
  std::vector<std::string> written_;
};

}  // namespace fingerhost
