// finger-host [--lib PATH] [--plugins PATH] [--registry DIR] [SCRIPT]
#include <cstdlib>
#include <iostream>

#include "finger_host.h"
#include "hostscript/command_line.h"
#include "hostscript/script_input.h"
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
  hostscript::CommandLine line;
  line.option("--lib", [&](const std::string& v) { options.library = v; });
  line.option("--plugins", [&](const std::string& v) { options.plugins = v; });
  line.option("--registry", [&](const std::string& v) {
    win32::RegSetRoot(v);
    ownRegistry = false;
  });
  if (!line.parse(argc, argv)) return Usage();
  hostscript::ScriptInput input;
  if (!input.open(line.script(), std::cerr)) return 1;
  options.interactive = input.from_terminal();
  // Without a registry of the caller's, each run starts from an empty one and leaves nothing.
  hostscript::TempFolder registry;
  if (ownRegistry) {
    if (!registry.create("finger-host-")) {
      std::cerr << "cannot create a registry folder\n";
      return 1;
    }
    win32::RegSetRoot(registry.path());
  }
  int rc = 1;
  {
    fingerhost::FingerHost host(std::cout, std::cerr);
    if (host.Start(options)) rc = host.Run(input.stream());
  }
  return rc;
}
