#pragma once
// Where a host reads its commands, and the scratch folders a run keeps to itself.
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace hostscript {

class ScriptInput {
 public:
  // Opens the script, or takes standard input without one; false, after saying so on `err`,
  // when the script cannot be read.
  bool open(const std::optional<std::string>& script, std::ostream& err);
  std::istream& stream();
  // A person types the commands: no script, and standard input is a terminal.
  bool from_terminal() const;

 private:
  std::ifstream file_;
  bool script_ = false;
};

// A folder of the run's own under the temporary folder, removed with its contents at the end.
class TempFolder {
 public:
  TempFolder() = default;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  // Creates PREFIX followed by six random characters; false when it cannot.
  bool create(const std::string& prefix);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace hostscript
