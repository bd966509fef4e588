/*
 * Chooses where script lines come from: a file named on the command line, or else standard input.
 * It also tells whether that input is a terminal. TempFolder makes a uniquely named directory
 * under the system temp folder and removes it, with its contents, when destroyed.
 */
#include "hostscript/script_input.h"

#include <stdlib.h>
#include <unistd.h>

#include <iostream>

namespace hostscript {

bool ScriptInput::open(const std::optional<std::string>& script, std::ostream& err) {
  // With no script, script_ stays false, so stream hands back std::cin.
  if (!script) return true;
  script_ = true;
  file_.open(*script);
  if (!file_) {
    err << "cannot read " << *script << "\n";
    return false;
  }
  return true;
}

std::istream& ScriptInput::stream() {
  return script_ ? static_cast<std::istream&>(file_) : std::cin;
}

bool ScriptInput::from_terminal() const { return !script_ && isatty(STDIN_FILENO); }

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool TempFolder::create(const std::string& prefix) {
  std::error_code ec;
  auto root = std::filesystem::temp_directory_path(ec);
  if (ec) return false;
  std::string pattern = (root / (prefix + "XXXXXX")).string();
  // mkdtemp fills in the trailing XXXXXX in place, which is why the pattern is a mutable string
  // and path_ is taken from it afterwards.
  if (!mkdtemp(pattern.data())) return false;
  path_ = pattern;
  return true;
}

}  // namespace hostscript
