#pragma once
// A host's command line: options with a value, flags, and at most one script.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace hostscript {

class CommandLine {
 public:
  void option(const std::string& name, std::function<void(const std::string&)> take);
  void flag(const std::string& name, std::function<void()> set);
  // False for an unknown option, an option without its value or a second script.
  bool parse(int argc, char** argv);
  const std::optional<std::string>& script() const { return script_; }

 private:
  std::map<std::string, std::function<void(const std::string&)>> options_;
  std::map<std::string, std::function<void()>> flags_;
  std::optional<std::string> script_;
};

}  // namespace hostscript
