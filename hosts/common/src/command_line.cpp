#include "hostscript/command_line.h"

namespace hostscript {

void CommandLine::option(const std::string& name, std::function<void(const std::string&)> take) {
  options_[name] = std::move(take);
}

void CommandLine::flag(const std::string& name, std::function<void()> set) {
  flags_[name] = std::move(set);
}

bool CommandLine::parse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (auto o = options_.find(a); o != options_.end() && i + 1 < argc) {
      o->second(argv[++i]);
    } else if (auto f = flags_.find(a); f != flags_.end()) {
      f->second();
    } else if (!a.empty() && a[0] != '-' && !script_) {
      script_ = a;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace hostscript
