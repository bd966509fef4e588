#pragma once
// How finger-host runs: as the control centre or as the suite's elevated server process, with
// which module and plug-ins, in the terminal or on screen.
#include <optional>
#include <string>

namespace fingerhost {

struct Options {
  std::string library;  // the settings module
  std::string plugins;  // the sample plug-in module
  bool interactive = false;
  // Drawn after the script ran to its end: the control centre's window.
  std::optional<std::string> screenshot;
  // The suite's elevated server program, registered by `elevation server`.
  std::string elevatedServer;
  // This is the elevated server process: its lines come from the console of the finger-host
  // that had it started, which hears how each went.
  bool elevatedProcess = false;
  // The elevated process ends as soon as its sheet waits for the user, as one that crashes.
  bool dieWhenShown = false;
  // On screen: the elevated server registered for the sheet shows its sheet on screen too.
  bool onScreen = false;
  // The elevated server registered on screen (none|ok|startfail).
  std::string screenServer = "ok";
};

}  // namespace fingerhost
