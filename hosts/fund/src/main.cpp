// fund-host [--db PATH] [--demo] [--lib PATH] [SCRIPT]
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "fund_host.h"

namespace {

// The window library sits in the build's fund/ folder, two levels above this program.
std::string default_library() {
  if (const char* env = std::getenv("OPTDESK_FUND_LIB")) return env;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "../../fund/liboptdesk.so").lexically_normal().string();
}

// The query tool is built beside the 4GL runtime.
std::string default_query_tool() {
  if (const char* env = std::getenv("OPTDESK_ISQLW")) return env;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "../../platform/pb/isqlw").lexically_normal().string();
}

int usage() {
  std::cerr << "usage: fund-host [--db PATH] [--demo] [--lib PATH] [SCRIPT]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fundhost::Options options;
  options.library = default_library();
  options.query_tool = default_query_tool();
  std::optional<std::string> script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--db" && i + 1 < argc) {
      options.db = argv[++i];
    } else if (a == "--lib" && i + 1 < argc) {
      options.library = argv[++i];
    } else if (a == "--demo") {
      options.demo = true;
    } else if (!a.empty() && a[0] != '-' && !script) {
      script = a;
    } else {
      return usage();
    }
  }
  std::ifstream file;
  if (script) {
    file.open(*script);
    if (!file) {
      std::cerr << "cannot read " << *script << "\n";
      return 1;
    }
  }
  options.interactive = !script && isatty(STDIN_FILENO);
  fundhost::FundHost host(std::cout, std::cerr);
  if (!host.start(options)) return 1;
  return host.run(script ? static_cast<std::istream&>(file) : std::cin);
}
