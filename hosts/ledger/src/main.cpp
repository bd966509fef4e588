// ledger-host [--db PATH] [--demo] [--lib PATH] [--registry DIR] [SCRIPT]
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ledger_host.h"

namespace {

// The component sits in the build's ledger/ folder, two levels above this program.
std::string default_library() {
  if (const char* env = std::getenv("OPTDESK_LEDGER_LIB")) return env;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "../../ledger/liboptdesk.so").lexically_normal().string();
}

int usage() {
  std::cerr << "usage: ledger-host [--db PATH] [--demo] [--lib PATH] [--registry DIR] [SCRIPT]\n";
  return 1;
}

// A registry of its own for this run, removed at the end, unless the caller names one.
struct TempRegistry {
  std::filesystem::path path;
  ~TempRegistry() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ledgerhost::Options options;
  options.library = default_library();
  std::optional<std::string> script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--db" && i + 1 < argc) {
      options.db = argv[++i];
    } else if (a == "--lib" && i + 1 < argc) {
      options.library = argv[++i];
    } else if (a == "--registry" && i + 1 < argc) {
      options.registry = argv[++i];
    } else if (a == "--demo") {
      options.demo = true;
    } else if (!a.empty() && a[0] != '-' && !script) {
      script = a;
    } else {
      return usage();
    }
  }
  TempRegistry temp;
  if (options.registry.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ledger-host-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::cerr << "cannot create a registry folder\n";
      return 1;
    }
    temp.path = options.registry = pattern;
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
  int code = 1;
  {
    ledgerhost::LedgerHost host(std::cout, std::cerr);
    if (host.start(options)) code = host.run(script ? static_cast<std::istream&>(file) : std::cin);
  }
  return code;
}
