#pragma once
// A program's command line: options with a value, flags, and at most one script. Every option
// carries its help line, so --help and the manual page list exactly what the program parses.
// --help, --version and --man are understood by every program.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hostscript {

class CommandLine {
 public:
  // What the standard flags asked for instead of a run.
  enum class Asked { Run, Help, Version, Manual };

  // One option as the help lists it.
  struct Described {
    std::string name;
    std::string value;  // the value's name in the help ("PATH"); empty for a flag
    std::string help;
  };

  CommandLine();

  // An option followed by its value, named `value` in the help.
  void option(const std::string& name, const std::string& value, const std::string& help,
              std::function<void(const std::string&)> take);
  void flag(const std::string& name, const std::string& help, std::function<void()> set);
  // False for an unknown option, an option without its value or a second script.
  bool parse(int argc, char** argv);
  const std::optional<std::string>& script() const { return script_; }
  Asked asked() const { return asked_; }
  // In the order they were declared, the standard flags last.
  std::vector<Described> described() const;

 private:
  struct Option {
    Described described;
    std::function<void(const std::string&)> take;  // set for an option with a value
    std::function<void()> set;                     // set for a flag
  };
  const Option* find(const std::string& name) const;

  std::vector<Option> options_;
  std::vector<Option> standard_;
  std::optional<std::string> script_;
  Asked asked_ = Asked::Run;
};

}  // namespace hostscript
