// finger-host [--lib PATH] [--plugins PATH] [--registry DIR] [--gui] [--elevation-server
// none|ok|startfail]
//             [--screenshot PATH] [SCRIPT]
#include <cstdlib>
#include <iostream>

#include "finger_host.h"
#include "hostscript/command_line.h"
#include "hostscript/host_files.h"
#include "hostscript/program_help.h"
#include "hostscript/screen_module.h"
#include "hostscript/script_input.h"
#include "win32/registry.h"

namespace {

// The module, the sample plug-ins and the suite's elevated server.
constexpr hostscript::HostFile kModule{nullptr, "../../finger/liboptdesk.so", "finger",
                                       "liboptdesk.so"};
// Each default path comes from hostscript::locate. The options below replace library and plug-ins
// afterwards, so a flag always wins over the located default.
constexpr hostscript::HostFile kPlugins{nullptr, "libfinger_sample_plugins.so", "finger",
                                        "libfinger_sample_plugins.so"};
constexpr hostscript::HostFile kElevatedServer{nullptr, "finger-elevated-server", "finger",
                                               "finger-elevated-server"};

// Prints the synopsis to standard error and returns 1, which every misuse below passes on as the
// exit code.
int Usage() {
  std::cerr << "usage: finger-host [--lib PATH] [--plugins PATH] [--registry DIR] [--gui] "
               "[--elevation-server none|ok|startfail] [--screenshot PATH] [SCRIPT]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fingerhost::Options options;
  // A registry root set in the environment counts as the caller's, so no temporary folder is made;
  // --registry has the same effect.
  bool ownRegistry = std::getenv("OPTDESK_REGISTRY_ROOT") == nullptr;
  options.library = hostscript::locate(kModule);
  options.plugins = hostscript::locate(kPlugins);
  options.elevatedServer = hostscript::locate(kElevatedServer);
  hostscript::CommandLine line;
  line.option("--lib", "PATH", "the settings module",
              [&](const std::string& v) { options.library = v; });
  line.option("--plugins", "PATH", "the settings plug-ins' library",
              [&](const std::string& v) { options.plugins = v; });
  line.option("--registry", "DIR", "the registry's folder, kept at the end",
              [&](const std::string& v) {
                // The root is set while parsing, before any later option is read.
                win32::RegSetRoot(v);
                ownRegistry = false;
              });
  bool gui = false;
  line.flag("--gui", "the control centre on screen", [&] { gui = true; });
  line.option("--screenshot", "PATH", "at the script's end, draw the open sheet into PATH",
              [&](const std::string& v) { options.screenshot = v; });
  bool serverGiven = false;
  line.option("--elevation-server", "none|ok|startfail",
              "with --gui: the elevated server the control centre registers",
              [&](const std::string& v) {
                options.screenServer = v;
                serverGiven = true;
              });
  if (!line.parse(argc, argv)) return Usage();
  // Any request other than a run is answered from this help record, which lists the host's command
  // table. The host is therefore built but never started.
  if (line.asked() != hostscript::CommandLine::Asked::Run) {
    fingerhost::FingerHost host(std::cout, std::cerr);
    return hostscript::answer(
        line.asked(),
        {"finger-host",
         "the fingerprint suite's control centre over its settings module, driven by a script",
         "[--lib PATH] [--plugins PATH] [--registry DIR] [--gui] [--elevation-server "
         "none|ok|startfail] [--screenshot PATH] [SCRIPT]",
         "Loads the settings module through the fingerprint framework and runs SCRIPT (else "
         "standard input, with a prompt at a terminal) one command a line; with --gui the "
         "control centre on screen instead.",
         &line,
         &host.Commands(),
         {{"OPTDESK_REGISTRY_ROOT", "the registry's folder, kept at the end"},
          {"OPTDESK_SESSION_ID", "the process's session id (default 1)"},
          {"OPTDESK_FINGER_GUI", "the screen module"}}},
        std::cout);
  }
  // --gui rules out both a script and --screenshot, so "--gui run.txt" ends with the usage text
  // and code 1.
  if (gui && (line.script() || options.screenshot)) return Usage();  // on screen there is no script
  // Scripts register their server with `elevation server`.
  if (serverGiven && (!gui || (options.screenServer != "none" && options.screenServer != "ok" &&
                               options.screenServer != "startfail"))) {
    // --elevation-server is accepted only with --gui, and only as one of its three words.
    return Usage();
  }
  // Without a display the run falls back to the terminal instead of failing, and every later step
  // sees gui as false.
  if (gui && !hostscript::display_available()) {
    std::cerr << "finger-host: no display, staying in the terminal\n";
    gui = false;
  }
  options.onScreen = gui;
  hostscript::ScriptInput input;
  // With no SCRIPT standard input is read; open gets std::cerr for its message, and a failed open
  // ends the run with 1.
  if (!input.open(line.script(), std::cerr)) return 1;
  // Prompts appear only when reading from a terminal and not on screen.
  options.interactive = !gui && input.from_terminal();
  // Without a registry of the caller's, each run starts from an empty one and leaves nothing.
  hostscript::TempFolder registry;
  if (ownRegistry) {
    if (!registry.create("finger-host-")) {
      std::cerr << "cannot create a registry folder\n";
      return 1;
    }
    // The root is set before the host is built, so every registry access of the run uses the fresh
    // folder.
    win32::RegSetRoot(registry.path());
  }
  // rc stays 1 when Start fails.
  int rc = 1;
  {
    // On screen the suite's calls print as they happen, not when the program ends.
    if (gui) std::cout << std::unitbuf;
    // The inner scope ends the host before main returns, while the temporary folder still exists.
    fingerhost::FingerHost host(std::cout, std::cerr);
    if (host.Start(options)) rc = gui ? host.RunGui(argc, argv) : host.Run(input.stream());
  }
  return rc;
}
