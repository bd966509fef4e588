// fund-host [--db PATH | --odbc CONNECTION] [--demo] [--today DATE] [--lib PATH] [--gui]
// [--screenshot PATH] [SCRIPT]
#include <iostream>

#include "fund_host.h"
#include "hostscript/command_line.h"
#include "hostscript/host_files.h"
#include "hostscript/screen_module.h"
#include "hostscript/script_input.h"
#include "pb/clock.h"
#include "pb/value.h"

namespace {

// The window library, and the query tool built beside the 4GL runtime.
constexpr hostscript::HostFile kLibrary{"OPTDESK_FUND_LIB", "../../fund/liboptdesk.so", "fund",
                                        "liboptdesk.so"};
constexpr hostscript::HostFile kQueryTool{"OPTDESK_ISQLW", "../../platform/pb/isqlw", "fund",
                                          "isqlw"};

int usage() {
  std::cerr << "usage: fund-host [--db PATH | --odbc CONNECTION] [--demo] [--today DATE] [--lib "
               "PATH] [--gui] "
               "[--screenshot PATH] [SCRIPT]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fundhost::Options options;
  options.library = hostscript::locate(kLibrary);
  options.query_tool = hostscript::locate(kQueryTool);
  std::optional<std::string> screenshot;
  bool gui = false;
  hostscript::CommandLine line;
  line.option("--db", [&](const std::string& v) { options.db = v; });
  line.option("--odbc", [&](const std::string& v) { options.odbc = v; });
  line.option("--lib", [&](const std::string& v) { options.library = v; });
  line.flag("--demo", [&] { options.demo = true; });
  line.flag("--gui", [&] { gui = true; });
  line.option("--screenshot", [&](const std::string& v) { screenshot = v; });
  std::optional<std::string> today;
  line.option("--today", [&](const std::string& v) { today = v; });
  if (!line.parse(argc, argv) || (options.db && options.odbc)) return usage();
  // The clock is fixed before the database is prepared: the demo's periods follow it.
  if (today) {
    auto fixed = pb::DateTime::parse(*today);
    if (!fixed) {
      std::cerr << "fund-host: not a date: " << *today << "\n";
      return usage();
    }
    pb::set_fixed_now(*fixed);
  }
  const std::optional<std::string>& script = line.script();
  hostscript::ScriptInput input;
  if (!input.open(script, std::cerr)) return 1;
  if (gui && (script || screenshot)) return usage();  // on screen there is no script to run
  // On screen the demo database is the default, and so in the terminal that stands in for it.
  if (gui && !options.db && !options.odbc) options.demo = true;
  if (gui && !hostscript::display_available()) {
    std::cerr << "fund-host: no display, staying in the terminal\n";
    gui = false;
  }
  options.interactive = !gui && input.from_terminal();
  fundhost::FundHost host(std::cout, std::cerr);
  if (!host.start(options)) return 1;
  if (gui) return host.run_gui(argc, argv);
  int code = host.run(input.stream());
  if (code == 0 && screenshot && !host.screenshot(*screenshot)) return 1;
  return code;
}
