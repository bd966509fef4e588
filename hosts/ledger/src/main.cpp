// ledger-host [--db PATH] [--demo] [--lib PATH|--older] [--registry DIR] [--gui] [--screenshot
// PATH] [SCRIPT]
#include <iostream>

#include "hostscript/command_line.h"
#include "hostscript/host_files.h"
#include "hostscript/screen_module.h"
#include "hostscript/script_input.h"
#include "ledger_host.h"

namespace {

// The two builds of the component.
constexpr hostscript::HostFile kFullBuild{"OPTDESK_LEDGER_LIB", "../../ledger/liboptdesk.so",
                                          "ledger", "liboptdesk.so"};
constexpr hostscript::HostFile kOlderBuild{nullptr, "../../ledger-older/liboptdesk.so",
                                           "ledger-older", "liboptdesk.so"};

int usage() {
  std::cerr
      << "usage: ledger-host [--db PATH] [--demo] [--lib PATH|--older] [--registry DIR] [--gui] "
         "[--screenshot PATH] [SCRIPT]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ledgerhost::Options options;
  options.library = hostscript::locate(kFullBuild);
  options.full_library =
      hostscript::locate({nullptr, kFullBuild.build_path, kFullBuild.component, kFullBuild.file});
  options.older_library = hostscript::locate(kOlderBuild);
  hostscript::CommandLine line;
  line.option("--db", [&](const std::string& v) { options.db = v; });
  line.option("--lib", [&](const std::string& v) { options.library = v; });
  line.option("--registry", [&](const std::string& v) { options.registry = v; });
  line.flag("--demo", [&] { options.demo = true; });
  line.flag("--older", [&] { options.library = options.older_library; });
  bool gui = false;
  line.flag("--gui", [&] { gui = true; });
  line.option("--screenshot", [&](const std::string& v) { options.screenshot = v; });
  if (!line.parse(argc, argv)) return usage();
  if (gui && (line.script() || options.screenshot)) return usage();  // on screen there is no script
  // On screen the demo account set is the default, and so in the terminal that stands in for it.
  if (gui && !options.db) options.demo = true;
  if (gui && !hostscript::display_available()) {
    std::cerr << "ledger-host: no display, staying in the terminal\n";
    gui = false;
  }
  // A registry of its own for this run, removed at the end, unless the caller names one.
  hostscript::TempFolder temp;
  if (options.registry.empty()) {
    if (!temp.create("ledger-host-")) {
      std::cerr << "cannot create a registry folder\n";
      return 1;
    }
    options.registry = temp.path();
  }
  hostscript::ScriptInput input;
  if (!input.open(line.script(), std::cerr)) return 1;
  options.interactive = !gui && input.from_terminal();
  int code = 1;
  {
    // On screen the suite's calls print as they happen, not when the program ends.
    if (gui) std::cout << std::unitbuf;
    ledgerhost::LedgerHost host(std::cout, std::cerr);
    if (host.start(options)) code = gui ? host.run_gui(argc, argv) : host.run(input.stream());
  }
  return code;
}
