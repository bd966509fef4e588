#pragma once
// finger-host's commands for the machine a settings run depends on: the UI language, the session,
// the tick count, the token and the system version, the tray lock other components hold, the
// suite's logoff broadcast and common dialogs, the help service, and the shutdowns a reboot starts
// (printed, never done).
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "hostscript/command_table.h"
#include "win32/kernel.h"
#include "win32/sync.h"

namespace fingerhost {

class MachineCommands {
 public:
  using Args = hostscript::Args;
  // A line an elevated process runs too, before its own.
  using Forward = std::function<void(const std::string& line)>;

  MachineCommands(std::ostream& out, Forward forward) : out_(out), forward_(std::move(forward)) {}

  // The machine as a run starts: the help service and the suite's dialogs on, shutdowns watched.
  void SetUp();
  // At the end: every hook goes and the tray locks held are given back.
  void Close();

  void Language(const Args&);
  void Session(const Args&);
  void Ticks(const Args&);
  void SessionChange(const Args&);
  void Elevated(const Args&);
  void OsVersion(const Args&);
  void HelpService(const Args&);
  void TakeTrayLock(const Args&);
  void GiveTrayLock(const Args&);
  void Logoff(const Args&);
  void Dialogs(const Args&);
  void Privilege(const Args&);
  void ShutdownFail(const Args&);
  void ShutdownOk(const Args&);

 private:
  // The session a `traylock` line names, else this process's.
  static win32::DWORD TrayLockSession(const Args&);

  std::ostream& out_;
  Forward forward_;
  std::map<win32::DWORD, win32::HANDLE> trayLocks_;  // counts held, by session
};

}  // namespace fingerhost
