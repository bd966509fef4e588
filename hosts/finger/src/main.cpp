// finger-host [--lib PATH] [--plugins PATH] [--registry DIR] [SCRIPT]
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "finger_host.h"
#include "win32/registry.h"

namespace {

int Usage() {
  std::cerr << "usage: finger-host [--lib PATH] [--plugins PATH] [--registry DIR] [SCRIPT]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fingerhost::Options options;
  bool ownRegistry = std::getenv("OPTDESK_REGISTRY_ROOT") == nullptr;
  options.library = FINGER_MODULE;
  options.plugins = SAMPLE_PLUGINS;
  std::optional<std::string> script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--lib" && i + 1 < argc) {
      options.library = argv[++i];
    } else if (a == "--plugins" && i + 1 < argc) {
      options.plugins = argv[++i];
    } else if (a == "--registry" && i + 1 < argc) {
      win32::RegSetRoot(argv[++i]);
      ownRegistry = false;
    } else if (!a.empty() && a[0] != '-' && !script) {
      script = a;
    } else {
      return Usage();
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
  // Without a registry of the caller's, each run starts from an empty one and leaves nothing.
  std::filesystem::path registry;
  if (ownRegistry) {
    std::string folder = (std::filesystem::temp_directory_path() / "finger-host-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
      std::cerr << "cannot create a registry folder\n";
      return 1;
    }
    registry = folder;
    win32::RegSetRoot(registry);
  }
  int rc = 1;
  {
    fingerhost::FingerHost host(std::cout, std::cerr);
    if (host.Start(options)) rc = host.Run(script ? static_cast<std::istream&>(file) : std::cin);
  }
  if (!registry.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(registry, ec);
  }
  return rc;
}
