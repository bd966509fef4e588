/*
 * Collects a program's options as rows, each with either a setter for a flag or a taker for a
 * value, and walks argv once against them. The standard --help, --version and --man rows only
 * record what was asked, and the caller acts on it after parsing.
 */
#include "hostscript/command_line.h"

namespace hostscript {

CommandLine::CommandLine() {
  auto ask = [this](Asked what) { return [this, what] { asked_ = what; }; };
  standard_ = {
      {{"--help", "", "print this help and exit"}, nullptr, ask(Asked::Help)},
      {{"--version", "", "print the version and exit"}, nullptr, ask(Asked::Version)},
      {{"--man", "", "print this help as a manual page (troff) and exit"},
       nullptr,
       ask(Asked::Manual)},
  };
}

void CommandLine::option(const std::string& name, const std::string& value, const std::string& help,
                         std::function<void(const std::string&)> take) {
  options_.push_back({{name, value, help}, std::move(take), nullptr});
}

void CommandLine::flag(const std::string& name, const std::string& help,
                       std::function<void()> set) {
  options_.push_back({{name, "", help}, nullptr, std::move(set)});
}

const CommandLine::Option* CommandLine::find(const std::string& name) const {
  // Host options are searched before the standard rows, so a host option of the same name wins.
  for (const auto* list : {&options_, &standard_})
    for (const Option& o : *list)
      if (o.described.name == name) return &o;
  return nullptr;
}

bool CommandLine::parse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (const Option* o = find(a)) {
      if (o->set) {
        o->set();
      } else if (i + 1 < argc) {
        o->take(argv[++i]);
      } else {
        return false;
      }
    } else if (!a.empty() && a[0] != '-' && !script_) {
      script_ = a;
    } else {
      return false;
    }
  }
  return true;
}

std::vector<CommandLine::Described> CommandLine::described() const {
  std::vector<Described> all;
  for (const auto* list : {&options_, &standard_})
    for (const Option& o : *list) all.push_back(o.described);
  return all;
}

}  // namespace hostscript
