// ledger-host [--db PATH] [--demo] [--lib PATH|--older] [--registry DIR] [--gui] [--screenshot
// PATH] [SCRIPT]
#include <iostream>

#include "hostscript/command_line.h"
#include "hostscript/host_files.h"
#include "hostscript/program_help.h"
#include "hostscript/screen_module.h"
#include "hostscript/script_input.h"
#include "ledger_host.h"

namespace {

// The two builds of the component.
constexpr hostscript::HostFile kFullBuild{"OPTDESK_LEDGER_LIB", "../../ledger/liboptdesk.so",
                                          "ledger", "liboptdesk.so"};
// Unlike the full build, the older build names no environment variable, so OPTDESK_LEDGER_LIB
// cannot redirect it.
constexpr hostscript::HostFile kOlderBuild{nullptr, "../../ledger-older/liboptdesk.so",
                                           "ledger-older", "liboptdesk.so"};

// Prints to standard error and returns 1, the same exit code a failed run gives.
int usage() {
  std::cerr
      << "usage: ledger-host [--db PATH] [--demo] [--lib PATH|--older] [--registry DIR] [--gui] "
         "[--screenshot PATH] [SCRIPT]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ledgerhost::Options options;
  // The default component honours OPTDESK_LEDGER_LIB, but full_library is located with the
  // variable left out, so the register and unregister commands keep naming the full build's own
  // file even when the variable points elsewhere.
  options.library = hostscript::locate(kFullBuild);
  options.full_library =
      hostscript::locate({nullptr, kFullBuild.build_path, kFullBuild.component, kFullBuild.file});
  options.older_library = hostscript::locate(kOlderBuild);
  hostscript::CommandLine line;
  line.option("--db", "PATH", "the account set's profile store (default: a new one in memory)",
              [&](const std::string& v) { options.db = v; });
  line.flag("--demo", "fill a new store with the demo account set", [&] { options.demo = true; });
  line.option("--lib", "PATH", "the component (default: its full build)",
              [&](const std::string& v) { options.library = v; });
  // Both --older and --lib set options.library, and --older copies the path already located for
  // the older build.
  line.flag("--older", "the component's older build",
            [&] { options.library = options.older_library; });
  line.option("--registry", "DIR", "the registry's folder (default: a new one, removed at the end)",
              [&](const std::string& v) { options.registry = v; });
  bool gui = false;
  line.flag("--gui", "the suite's window on screen (the demo account set unless --db)",
            [&] { gui = true; });
  line.option("--screenshot", "PATH", "at the script's end, draw the open dialog into PATH",
              [&](const std::string& v) { options.screenshot = v; });
  if (!line.parse(argc, argv)) return usage();
  // The host is built here only so that its command table can be listed. start is never called, so
  // no store, registry or component is touched.
  if (line.asked() != hostscript::CommandLine::Asked::Run) {
    ledgerhost::LedgerHost host(std::cout, std::cerr);
    return hostscript::answer(
        line.asked(),
        {"ledger-host",
         "the general-ledger suite's system-parameter dialogs, driven by a script",
         "[--db PATH] [--demo] [--lib PATH|--older] [--registry DIR] [--gui] [--screenshot PATH] "
         "[SCRIPT]",
         "Registers the ledger component, creates it by its ProgID as the suite does and runs "
         "SCRIPT (else standard input, with a prompt at a terminal) one command a line; with "
         "--gui the suite's window on screen instead.",
         &line,
         &host.commands(),
         {{"OPTDESK_LEDGER_LIB", "the component (--lib wins)"},
          {"OPTDESK_LEDGER_GUI", "the screen module"},
          {"COMPUTERNAME", "the machine's name the component reads"}}},
        std::cout);
  }
  // A run with --gui takes neither a script nor a screenshot, and combining them is a usage error.
  if (gui && (line.script() || options.screenshot)) return usage();  // on screen there is no script
  // On screen the demo account set is the default, and so in the terminal that stands in for it.
  if (gui && !options.db) options.demo = true;
  // The terminal fallback keeps the demo default set just above, so it runs on the same account
  // set the window would have shown.
  if (gui && !hostscript::display_available()) {
    std::cerr << "ledger-host: no display, staying in the terminal\n";
    gui = false;
  }
  // A registry of its own for this run, removed at the end, unless the caller names one.
  hostscript::TempFolder temp;
  // With --registry the named folder is used as given and is not removed. Otherwise temp owns a
  // fresh folder that lives until main returns.
  if (options.registry.empty()) {
    if (!temp.create("ledger-host-")) {
      std::cerr << "cannot create a registry folder\n";
      return 1;
    }
    options.registry = temp.path();
  }
  hostscript::ScriptInput input;
  // Reads SCRIPT when one is given, else standard input. A script that cannot be opened exits with
  // 1.
  if (!input.open(line.script(), std::cerr)) return 1;
  // Questions are put to a person only when the commands come from a terminal and the window is
  // not shown.
  options.interactive = !gui && input.from_terminal();
  // Stays 1 when start fails, and start has already written the reason to standard error.
  int code = 1;
  {
    // On screen the suite's calls print as they happen, not when the program ends.
    if (gui) std::cout << std::unitbuf;
    // The inner block destroys the host before main returns, and so before temp removes the
    // registry folder the host used.
    ledgerhost::LedgerHost host(std::cout, std::cerr);
    if (host.start(options)) code = gui ? host.run_gui(argc, argv) : host.run(input.stream());
  }
  return code;
}
