/*
 * Carries the script commands that fake the machine around the module: its language, session,
 * clock, elevation, OS version, shutdown privilege and outcome, tray locks, logoff, help viewer
 * and message boxes. SetUp switches on the help printer and platform boxes and installs a shutdown
 * observer that prints each shutdown instead of doing it. Close undoes those hooks and gives back
 * every tray lock still held, so it has to run before the host goes away.
 */
#include "machine_commands.h"

#include <cstdio>

#include "arguments.h"
#include "hostscript/script.h"
#include "infzr2/framework.h"
#include "infzr2/text.h"
#include "win32/message_box.h"
#include "win32/token.h"
#include "win32/window.h"

namespace fingerhost {
namespace {

using hostscript::quote;

// One name per session: session 0x1A gives "0000001A::VSZR::TrayLock", 24 characters, well inside
// the buffer.
std::string TrayLockName(win32::DWORD session) {
  char name[32];
  std::snprintf(name, sizeof name, "%08X::VSZR::TrayLock", session);
  return name;
}

// Always eight zero-padded digits, so 5 prints as "0x00000005".
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

}  // namespace

void MachineCommands::SetUp() {
  // Called as though the script had run these lines; args[0] stands for the command word.
  HelpService({"help-service", "on"});
  Dialogs({"dialogs", "on"});
  // Each shutdown the module starts is printed instead of done.
  win32::SetShutdownObserver([this](const win32::ShutdownRecord& record) {
    // exitWindows decides first; otherwise only the EWX_REBOOT bit separates a reboot from a
    // shutdown.
    std::string what = record.exitWindows                        ? "exitwindows"
                       : (record.flags & win32::EWX_REBOOT) != 0 ? "reboot"
                                                                 : "shutdown";
    out_ << what << " flags=" << Hex(record.flags) << " reason=" << Hex(record.reason) << "\n";
  });
}

void MachineCommands::Close() {
  win32::SetShutdownObserver({});
  infzr2::SetMessageBoxService({});
  // Each lock is released before its handle is closed, returning the count to 1 for the next
  // taker.
  for (auto& [session, semaphore] : trayLocks_) {
    win32::ReleaseSemaphore(semaphore, 1, nullptr);
    win32::CloseHandle(semaphore);
  }
  trayLocks_.clear();
  infzr2::SetBackChannelHelpViewer({});
}

void MachineCommands::Language(const Args& args) {
  // ParseNumber caps the id at 0xFFFF, so the cast to 16 bits loses nothing; the same line then
  // goes to forward_.
  infzr2::SetUiLanguage(static_cast<std::uint16_t>(ParseNumber(args[1], 0xFFFF, "language id")));
  forward_("language " + args[1]);
}

void MachineCommands::Session(const Args& args) {
  // "unreadable" makes reading the session id fail but keeps the id; a number sets it and makes it
  // readable again.
  if (args[1] == "unreadable") {
    win32::SetProcessSessionIdReadable(false);
    return;
  }
  win32::SetProcessSessionId(ParseNumber(args[1], 0xFFFFFFFFu, "session id"));
  win32::SetProcessSessionIdReadable(true);
}

void MachineCommands::Ticks(const Args& args) {
  if (args[1] == "real") {
    // "real" hands the tick count back to the real clock.
    win32::SetTickCountForTesting(std::nullopt);
  } else {
    win32::SetTickCountForTesting(ParseNumber(args[1], 0xFFFFFFFFu, "tick count"));
  }
}

void MachineCommands::SessionChange(const Args&) { infzr2::TriggerSessionChange(); }

void MachineCommands::Elevated(const Args& args) {
  if (args[1] == "unreadable") {
    win32::SetProcessElevation(std::nullopt);
  } else {
    // Only 0 or 1 is accepted.
    win32::SetProcessElevation(ParseNumber(args[1], 1, "elevation flag"));
  }
}

void MachineCommands::OsVersion(const Args& args) {
  win32::DWORD major = ParseNumber(args[1], 0xFFFF, "major version");
  // With only the major version given, the platform is NT.
  win32::DWORD platform =
      args.size() == 3 ? ParseNumber(args[2], 0xFFFF, "platform id") : win32::VER_PLATFORM_WIN32_NT;
  win32::SetOsMajorVersion(major);
  win32::SetOsPlatformId(platform);
}

void MachineCommands::HelpService(const Args& args) {
  if (args[1] == "off") {
    infzr2::SetBackChannelHelpViewer({});
  } else if (args[1] == "on") {
    // The creating process shows the topic; here it is printed.
    infzr2::SetBackChannelHelpViewer([this](const BaseString& book, const BaseString& topic) {
      out_ << "help book=" << quote(infzr2::ToUtf8(book))
           << " topic=" << quote(infzr2::ToUtf8(topic)) << "\n";
    });
  } else {
    throw ScriptError("expected on or off: " + args[1]);
  }
}

win32::DWORD MachineCommands::TrayLockSession(const Args& args) {
  // The optional third argument names the session; otherwise it is the process's current session
  // as set by `session`.
  return args.size() == 3 ? ParseNumber(args[2], 0xFFFFFFFFu, "session id")
                          : win32::GetProcessSessionId();
}

void MachineCommands::TakeTrayLock(const Args& args) {
  win32::DWORD session = TrayLockSession(args);
  if (trayLocks_.count(session) != 0)
    throw ScriptError("the tray lock of session " + args.back() + " is held already");
  // Initial and maximum count 1: the zero-timeout wait below succeeds only while no other process
  // holds it.
  win32::HANDLE semaphore = win32::CreateSemaphore(nullptr, 1, 1, TrayLockName(session));
  if (semaphore == nullptr)
    throw ScriptError("cannot create the tray lock: error " +
                      std::to_string(win32::GetLastError()));
  if (win32::WaitForSingleObject(semaphore, 0) != win32::WAIT_OBJECT_0) {
    // The handle is closed before the error so a failed take leaves nothing open.
    win32::CloseHandle(semaphore);
    throw ScriptError("the tray lock is taken by another process");
  }
  trayLocks_.emplace(session, semaphore);
}

void MachineCommands::GiveTrayLock(const Args& args) {
  auto held = trayLocks_.find(TrayLockSession(args));
  if (held == trayLocks_.end()) throw ScriptError("the tray lock of that session is not held here");
  win32::ReleaseSemaphore(held->second, 1, nullptr);
  win32::CloseHandle(held->second);
  trayLocks_.erase(held);
}

void MachineCommands::Logoff(const Args&) {
  // The message is looked up by name and broadcast with no parameters; nothing waits for a reply.
  win32::PostMessage(win32::HWND_BROADCAST, win32::RegisterWindowMessage("VSHome::LogoffMessage"),
                     0, 0);
}

void MachineCommands::Dialogs(const Args& args) {
  if (args[1] == "off") {
    infzr2::SetMessageBoxService({});
  } else if (args[1] == "on") {
    // The suite's boxes are the platform's, and read the same in the transcript.
    infzr2::SetMessageBoxService([](std::uint32_t parent, const BaseString& text,
                                    const BaseString& caption, std::uint32_t flags) {
      return win32::MessageBox(parent, infzr2::ToUtf8(text), infzr2::ToUtf8(caption), flags);
    });
  } else {
    throw ScriptError("expected on or off: " + args[1]);
  }
}

void MachineCommands::Privilege(const Args& args) {
  // args[2] must be 0 or 1, and only 1 grants the privilege.
  win32::SetPrivilegeHeld("SeShutdownPrivilege", ParseNumber(args[2], 1, "flag") == 1);
}

void MachineCommands::ShutdownFail(const Args& args) {
  win32::DWORD code = ParseNumber(args[2], 0xFFFFFFFFu, "error code");
  // 0 is kept for success, which ShutdownOk sets.
  if (code == 0) throw ScriptError("a failure needs a code other than 0");
  win32::SetShutdownFailure(code);
}

void MachineCommands::ShutdownOk(const Args&) { win32::SetShutdownFailure(0); }

}  // namespace fingerhost
