// fund-host [--db PATH | --odbc CONNECTION] [--demo] [--today DATE] [--lib PATH] [--gui]
// [--screenshot PATH] [SCRIPT]
#include <iostream>

#include "fund_host.h"
#include "hostscript/command_line.h"
#include "hostscript/host_files.h"
#include "hostscript/program_help.h"
#include "hostscript/screen_module.h"
#include "hostscript/script_input.h"
#include "pb/clock.h"
#include "pb/value.h"

namespace {

// The window library, and the query tool built beside the 4GL runtime.
constexpr hostscript::HostFile kLibrary{"OPTDESK_FUND_LIB", "../../fund/liboptdesk.so", "fund",
                                        "liboptdesk.so"};
// Both files are located before the options are parsed. --lib can then replace the library, but
// the query tool has no option of its own.
constexpr hostscript::HostFile kQueryTool{"OPTDESK_ISQLW", "../../platform/pb/isqlw", "fund",
                                          "isqlw"};

// Printed on standard error; the exit code 1 is the same one a failed start returns.
int usage() {
  std::cerr << "usage: fund-host [--db PATH | --odbc CONNECTION] [--demo] [--today DATE] [--lib "
               "PATH] [--gui] "
               "[--screenshot PATH] [SCRIPT]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fundhost::Options options;
  // These are only defaults: option callbacks run during parse and overwrite them.
  options.library = hostscript::locate(kLibrary);
  options.query_tool = hostscript::locate(kQueryTool);
  std::optional<std::string> screenshot;
  bool gui = false;
  hostscript::CommandLine line;
  line.option("--db", "PATH", "the SQLite database file (default: a new one in memory)",
              [&](const std::string& v) { options.db = v; });
  line.option("--odbc", "CONNECTION", "the database server of this ODBC connection string",
              [&](const std::string& v) { options.odbc = v; });
  line.flag("--demo", "fill a new database with the demo society and sign in as it",
            [&] { options.demo = true; });
  std::optional<std::string> today;
  line.option("--today", "DATE", "the day and time the windows take for today",
              [&](const std::string& v) { today = v; });
  line.option("--lib", "PATH", "the window library",
              [&](const std::string& v) { options.library = v; });
  line.flag("--gui", "the main window on screen (the demo database unless --db or --odbc)",
            [&] { gui = true; });
  line.option("--screenshot", "PATH", "at the script's end, draw the current window into PATH",
              [&](const std::string& v) { screenshot = v; });
  // Giving both --db and --odbc is refused like a malformed command line.
  if (!line.parse(argc, argv) || (options.db && options.odbc)) return usage();
  // Any request other than a run is answered here without calling start. The host is built only so
  // that its command table can be listed, so no database is opened.
  if (line.asked() != hostscript::CommandLine::Asked::Run) {
    fundhost::FundHost host(std::cout, std::cerr);
    return hostscript::answer(
        line.asked(),
        {"fund-host",
         "the village fund application's settings windows, driven by a script",
         "[--db PATH | --odbc CONNECTION] [--demo] [--today DATE] [--lib PATH] [--gui] "
         "[--screenshot PATH] [SCRIPT]",
         "Loads the fund's window library and runs SCRIPT (else standard input, with a prompt at "
         "a terminal) one command a line, as a user would drive the windows; with --gui the main "
         "window on screen instead.",
         &line,
         &host.commands(),
         {{"OPTDESK_FUND_LIB", "the window library (--lib wins)"},
          {"OPTDESK_ISQLW", "the query tool the windows start as isqlw"},
          {"OPTDESK_FUND_GUI", "the screen module"},
          {fundhost::kPasswordVariable, "the server password for --odbc"}}},
        std::cout);
  }
  // The clock is fixed before the database is prepared: the demo's periods follow it.
  if (today) {
    // A DATE that does not parse ends the program with a message, then the usage text and exit
    // code 1.
    auto fixed = pb::DateTime::parse(*today);
    if (!fixed) {
      std::cerr << "fund-host: not a date: " << *today << "\n";
      return usage();
    }
    pb::set_fixed_now(*fixed);
  }
  const std::optional<std::string>& script = line.script();
  hostscript::ScriptInput input;
  // The input is opened before the --gui checks, so a SCRIPT that cannot be opened fails with 1
  // even when --gui was given. With no SCRIPT, standard input is used.
  if (!input.open(script, std::cerr)) return 1;
  if (gui && (script || screenshot)) return usage();  // on screen there is no script to run
  // On screen the demo database is the default, and so in the terminal that stands in for it.
  if (gui && !options.db && !options.odbc) options.demo = true;
  // The demo default set just above stays in place when falling back, so the terminal session also
  // uses the demo database.
  if (gui && !hostscript::display_available()) {
    std::cerr << "fund-host: no display, staying in the terminal\n";
    gui = false;
  }
  // Only a terminal session without a screen counts as interactive, where errors do not end the
  // session.
  options.interactive = !gui && input.from_terminal();
  fundhost::FundHost host(std::cout, std::cerr);
  // start has already written its reason on standard error.
  if (!host.start(options)) return 1;
  if (gui) return host.run_gui(argc, argv);
  int code = host.run(input.stream());
  // The screenshot is drawn only after a script that ended with 0. Codes 1 and 2 are returned
  // unchanged, and a failed drawing turns success into 1.
  if (code == 0 && screenshot && !host.screenshot(*screenshot)) return 1;
  return code;
}
