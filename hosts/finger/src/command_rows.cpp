// finger-host's commands as one table: what runs each, how many arguments it takes, and the help
// line the `help` command prints from the same rows.
#include <type_traits>

#include "finger_host.h"

namespace fingerhost {

std::vector<hostscript::Command> FingerHost::CommandRows() {
  using C = hostscript::Command;
  // A wrong number of arguments says how the command is written.
  auto row = [](std::string name, std::string arguments, std::string help, std::size_t min,
                std::size_t max, auto* part,
                void (std::remove_pointer_t<decltype(part)>::*f)(const Args&)) {
    std::string usage = "usage: " + name + (arguments.empty() ? "" : " " + arguments);
    return C{std::move(name),
             std::move(arguments),
             std::move(help),
             min,
             max,
             [part, f](const Args& a) { (part->*f)(a); },
             usage};
  };
  return {
      row("reg set", "HIVE PATH NAME TYPE VALUE",
          "write a value (HKLM|HKCU; sz expand_sz dword qword binary)", 5, 5, &registry_,
          &RegistryCommands::RegSet),
      row("reg delete", "HIVE PATH [NAME]", "delete a key with its subkeys, or a value", 2, 3,
          &registry_, &RegistryCommands::RegDelete),
      row("reg readonly", "HIVE PATH 0|1", "make a key refuse write access, or not", 3, 3,
          &registry_, &RegistryCommands::RegReadOnly),
      row("reg print", "HIVE PATH NAME", "print a value", 3, 3, &registry_,
          &RegistryCommands::RegPrint),
      row("language", "LANGID", "the suite's UI language", 1, 1, &machine_,
          &MachineCommands::Language),
      row("session", "ID|unreadable", "this process's session id", 1, 1, &machine_,
          &MachineCommands::Session),
      row("ticks", "N|real", "pin the tick count", 1, 1, &machine_, &MachineCommands::Ticks),
      row("plugin", "NAME [KEY=VALUE...]", "define or change a sample plug-in", 1, 11, &module_,
          &SettingsModule::Plugin),
      row("load", "", "load the settings module", 0, 0, &module_, &SettingsModule::Load),
      row("system create", "", "create the settings object", 0, 0, &module_,
          &SettingsModule::SystemCreate),
      row("system available", "", "print whether it is offered", 0, 0, &module_,
          &SettingsModule::SystemAvailable),
      row("system pages", "", "print its pages' titles", 0, 0, &module_,
          &SettingsModule::SystemPages),
      row("system show", "[PARENT]", "show its sheet over PARENT", 0, 1, &module_,
          &SettingsModule::SystemShow),
      row("system nested", "[PARENT]", "in the open sheet: show a second object's sheet", 0, 1,
          &module_, &SettingsModule::SystemNested),
      row("system release", "", "let the settings object go", 0, 0, &module_,
          &SettingsModule::SystemRelease),
      row("session-change", "", "finish every session-change blocker", 0, 0, &machine_,
          &MachineCommands::SessionChange),
      row("logoff", "", "broadcast the suite's logoff message", 0, 0, &machine_,
          &MachineCommands::Logoff),
      row("traylock take", "[SESSION]", "another process takes the tray lock", 0, 1, &machine_,
          &MachineCommands::TakeTrayLock),
      row("traylock give", "[SESSION]", "and gives it back", 0, 1, &machine_,
          &MachineCommands::GiveTrayLock),
      row("answer", "yes|no|cancel|ok...", "queue answers to message boxes", 0, C::kAny, &boxes_,
          &MessageBoxes::Answer),
      row("onbox", "COMMAND...", "run COMMAND while the next box is open", 1, 63, &boxes_,
          &MessageBoxes::OnBox),
      row("dialogs", "on|off", "the suite's common dialogs show boxes, or fail", 1, 1, &machine_,
          &MachineCommands::Dialogs),
      row("privilege shutdown", "0|1", "whether the token holds the shutdown privilege", 1, 1,
          &machine_, &MachineCommands::Privilege),
      row("shutdown fail", "CODE", "every shutdown fails with last error CODE", 1, 1, &machine_,
          &MachineCommands::ShutdownFail),
      row("shutdown ok", "", "every shutdown is recorded", 0, 0, &machine_,
          &MachineCommands::ShutdownOk),
      row("unlocked", "IDLE", "the module's unload query", 1, 1, &module_,
          &SettingsModule::Unlocked),
      row("unload", "IDLE", "unload every idle module", 1, 1, &module_, &SettingsModule::Unload),
      row("elevation accept", "", "accept the next elevation prompt", 0, 0, &elevation_,
          &Elevation::QueueElevationAnswer),
      row("elevation decline", "", "decline it", 0, 0, &elevation_,
          &Elevation::QueueElevationAnswer),
      row("elevation server", "none|ok|startfail|crash", "the elevated server as registered", 1, 1,
          &elevation_, &Elevation::ElevationServer),
      row("remote", "COMMAND...", "run one line in the elevated process", 1, 63, &elevation_,
          &Elevation::Remote),
      row("elevated", "0|1|unreadable", "the process token's elevation flag", 1, 1, &machine_,
          &MachineCommands::Elevated),
      row("osversion", "MAJOR [PLATFORM]", "the system's major version and platform id", 1, 2,
          &machine_, &MachineCommands::OsVersion),
      row("help-service", "on|off", "whether help requests are answered", 1, 1, &machine_,
          &MachineCommands::HelpService),
      row("sheet ok", "", "in the open sheet: click OK", 0, 0, &sheet_,
          &SheetCommands::SheetButton),
      row("sheet cancel", "", "click Cancel", 0, 0, &sheet_, &SheetCommands::SheetButton),
      row("sheet elevate", "", "click the elevation button", 0, 0, &sheet_,
          &SheetCommands::SheetElevate),
      row("sheet help", "", "press F1 on the current page", 0, 0, &sheet_,
          &SheetCommands::SheetHelp),
      row("sheet page", "N", "switch to page N (0 is General)", 1, 1, &sheet_,
          &SheetCommands::SheetPage),
      row("click", "ID", "click a control of the current page", 1, 1, &sheet_,
          &SheetCommands::Click),
      row("show", "[ID]", "print the open sheet, or one control", 0, 1, &sheet_,
          &SheetCommands::Show),
      row("screenshot", "PATH", "draw the open sheet (else the control centre) into a PNG file", 1,
          1, this, &FingerHost::ScreenshotCommand),
      {"help", "", "this list", 0, C::kAny,
       [this](const Args&) {
         out_ << "commands:\n";
         commands_.print_help(out_);
       }},
  };
}

}  // namespace fingerhost
