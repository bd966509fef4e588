// finger-host's commands as one table: what runs each, how many arguments it takes, and the help
// line the `help` command prints from the same rows.
#include "finger_host.h"

namespace fingerhost {

// Builds the table the FingerHost constructor stores in `commands_`. The `help` row prints from
// the same table, so a new command needs only a row here. In min and max, the command name itself
// does not count: `privilege shutdown 1` has two arguments.
std::vector<hostscript::Command> FingerHost::CommandRows() {
  using C = hostscript::Command;
  // Turns a pointer to a member function into a callable bound to this host. Every action
  // therefore calls back into the host that built the table, and the table must not outlive it.
  auto member = [this](void (FingerHost::*f)(const Args&)) {
    return [this, f](const Args& a) { (this->*f)(a); };
  };
  // A wrong number of arguments says how the command is written.
  auto row = [&](std::string name, std::string arguments, std::string help, std::size_t min,
                 std::size_t max, void (FingerHost::*f)(const Args&)) {
    // Example: ("ticks", "N|real") gives "usage: ticks N|real", while ("load", "") gives "usage:
    // load" with no trailing space.
    std::string usage = "usage: " + name + (arguments.empty() ? "" : " " + arguments);
    // The usage text is what a wrong argument count prints, per the comment above `row`.
    return C{std::move(name), std::move(arguments), std::move(help), min, max, member(f), usage};
  };
  // `answer` and `help` are braced rows instead of `row` calls. They take any number of arguments
  // (kAny), carry no usage text, and act through lambdas. `answer` passes its whole argument list
  // to `answers_`.
  return {
      row("reg", "set|delete|readonly|print ...", "registry values: set, delete, readonly, print",
          1, 6, &FingerHost::Reg),
      row("language", "LANGID", "the suite's UI language", 1, 1, &FingerHost::Language),
      row("session", "ID|unreadable", "this process's session id", 1, 1, &FingerHost::Session),
      row("ticks", "N|real", "pin the tick count", 1, 1, &FingerHost::Ticks),
      row("plugin", "NAME [KEY=VALUE...]", "define or change a sample plug-in", 1, 11,
          &FingerHost::Plugin),
      row("load", "", "load the settings module", 0, 0, &FingerHost::Load),
      row("system", "create|available|pages|show [PARENT]|nested [PARENT]|release",
          "the settings object", 1, 2, &FingerHost::System),
      row("session-change", "", "finish every session-change blocker", 0, 0,
          &FingerHost::SessionChange),
      row("logoff", "", "broadcast the suite's logoff message", 0, 0, &FingerHost::Logoff),
      row("traylock", "take|give [SESSION]", "another process takes or gives the tray lock", 1, 2,
          &FingerHost::TrayLockCommand),
      {"answer", "yes|no|cancel|ok...", "queue answers to message boxes", 0, C::kAny,
       [this](const Args& a) { answers_.queue(a); }},
      row("onbox", "COMMAND...", "run COMMAND while the next box is open", 1, 63,
          &FingerHost::OnBox),
      row("dialogs", "on|off", "the suite's common dialogs show boxes, or fail", 1, 1,
          &FingerHost::Dialogs),
      row("privilege", "shutdown 0|1", "whether the token holds the shutdown privilege", 2, 2,
          &FingerHost::Privilege),
      row("shutdown", "fail CODE | shutdown ok", "every shutdown fails with CODE, or is recorded",
          1, 2, &FingerHost::Shutdown),
      row("unlocked", "IDLE", "the module's unload query", 1, 1, &FingerHost::Unlocked),
      row("unload", "IDLE", "unload every idle module", 1, 1, &FingerHost::Unload),
      row("elevation", "accept|decline | elevation server none|ok|startfail|crash",
          "answer the next elevation prompt; the elevated server as registered", 1, 2,
          &FingerHost::Elevation),
      row("remote", "COMMAND...", "run one line in the elevated process", 1, 63,
          &FingerHost::Remote),
      row("elevated", "0|1|unreadable", "the process token's elevation flag", 1, 1,
          &FingerHost::Elevated),
      row("osversion", "MAJOR [PLATFORM]", "the system's major version and platform id", 1, 2,
          &FingerHost::OsVersion),
      row("help-service", "on|off", "whether help requests are answered", 1, 1,
          &FingerHost::HelpService),
      row("sheet", "ok|cancel|elevate|help|page N", "in the open sheet: a button, F1, a page", 1, 2,
          &FingerHost::Sheet),
      row("click", "ID", "click a control of the current page", 1, 1, &FingerHost::Click),
      row("show", "[ID]", "print the open sheet, or one control", 0, 1, &FingerHost::Show),
      row("screenshot", "PATH", "draw the open sheet (else the control centre) into a PNG file", 1,
          1, &FingerHost::ScreenshotCommand),
      {"help", "", "this list", 0, C::kAny,
       [this](const Args&) {
         // Reads `commands_` only when run, after the constructor has filled it from this table.
         out_ << "commands:\n";
         commands_.print_help(out_);
       }},
  };
}

}  // namespace fingerhost
