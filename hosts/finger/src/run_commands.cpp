// finger-host's commands around a settings run: the tray lock other components hold, the suite's
// logoff broadcast, message boxes and their answers, and the token, shutdown and system version
// that the reboot depends on.
#include <cstdio>
#include <iostream>

#include "arguments.h"
#include "finger_host.h"
#include "hostscript/script.h"
#include "infzr2/framework.h"
#include "infzr2/text.h"
#include "win32/token.h"
#include "win32/window.h"

namespace fingerhost {
namespace {

using hostscript::quote;

// The session is written as eight uppercase hex digits, so session 1 gives
// "00000001::VSZR::TrayLock". The same session always yields the same name, which lets other
// processes reach the same semaphore.
std::string TrayLockName(win32::DWORD session) {
  char name[32];
  std::snprintf(name, sizeof name, "%08X::VSZR::TrayLock", session);
  return name;
}

// Only the icon bits count; an icon not listed gives None.
ui::Icon IconOf(win32::UINT type) {
  switch (type & win32::MB_ICONMASK) {
    case win32::MB_ICONHAND:
      return ui::Icon::Stop;
    case win32::MB_ICONQUESTION:
      return ui::Icon::Question;
    case win32::MB_ICONEXCLAMATION:
      return ui::Icon::Exclamation;
    case win32::MB_ICONASTERISK:
      return ui::Icon::Information;
    default:
      return ui::Icon::None;
  }
}

// Only the button bits count; any kind not listed reads as a single OK button.
ui::Buttons ButtonsOf(win32::UINT type) {
  switch (type & win32::MB_TYPEMASK) {
    case win32::MB_OKCANCEL:
      return ui::Buttons::OkCancel;
    case win32::MB_YESNOCANCEL:
      return ui::Buttons::YesNoCancel;
    case win32::MB_YESNO:
      return ui::Buttons::YesNo;
    default:
      return ui::Buttons::Ok;
  }
}

// Any other answer maps to IDOK.
int IdOf(ui::Answer answer) {
  switch (answer) {
    case ui::Answer::Yes:
      return win32::IDYES;
    case ui::Answer::No:
      return win32::IDNO;
    case ui::Answer::Cancel:
      return win32::IDCANCEL;
    default:
      return win32::IDOK;
  }
}

// e.g. 4 gives 0x00000004.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

}  // namespace

// What the box's close button would give: Cancel where the box has one, No on a yes/no box,
// otherwise OK.
int FingerHost::ClosingAnswer(win32::UINT type) {
  switch (type & win32::MB_TYPEMASK) {
    case win32::MB_OKCANCEL:
    case win32::MB_YESNOCANCEL:
      return win32::IDCANCEL;
    case win32::MB_YESNO:
      return win32::IDNO;
    default:
      return win32::IDOK;
  }
}

// While the script runs and onbox lines are queued, each call runs one queued line and returns 0,
// which keeps the box open. The box is answered only once the queue is empty.
int FingerHost::AnswerBox(const win32::MessageBoxParams& box) {
  if (!runner_.stopped() && !onBox_.empty()) {
    std::string line = onBox_.front();
    onBox_.pop_front();
    try {
      Execute(line);
    } catch (const ScriptError& error) {
      runner_.fail(error.what());
    }
    return 0;  // the box stays open while what the command posted is dispatched
  }
  // A box that comes after the script stopped is still printed, and answered if it can be.
  ui::MessageBoxRequest request{box.caption, box.text, IconOf(box.type), ButtonsOf(box.type)};
  // The terminal is asked only in an interactive run that has not stopped.
  std::istream* terminal = runner_.interactive() && !runner_.stopped() ? &std::cin : nullptr;
  try {
    return IdOf(answers_.answer(request, out_, terminal));
  } catch (const hostscript::Unanswered&) {
    // Exit code 2 marks a box that no queued answer or terminal could answer.
    runner_.stop(2);
    // The host that forwards this process's lines ends with the same code.
    if (options_.elevatedProcess) serverConsole_.Unanswered();
  } catch (const ScriptError& error) {
    runner_.fail(error.what());
  }
  // The script stops here; the box closes as its close box would.
  runner_.stop(0);
  // Reached after either failure: the box gets what its close button would give.
  return ClosingAnswer(box.type);
}

// The first argument is checked when the line is queued, so a mistyped command fails at the onbox
// line and not when a box opens.
void FingerHost::OnBox(const Args& args) {
  if (!commands_.find(args[1])) throw ScriptError("unknown command: " + args[1]);
  std::string line;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Rejoins the arguments so they tokenize back unchanged. An argument that is empty or holds a
    // blank, quote or backslash is quoted, so args onbox, answer and "Yes please" give: answer
    // "Yes please".
    bool plain = !arg.empty() && arg.find_first_of(" \t\"\\") == std::string::npos;
    line += (line.empty() ? "" : " ") + (plain ? arg : quote(arg));
  }
  onBox_.push_back(line);
}

void FingerHost::TrayLockCommand(const Args& args) {
  // The session comes from the third argument when there is one, else it is this process's own.
  win32::DWORD session = args.size() == 3 ? ParseNumber(args[2], 0xFFFFFFFFu, "session id")
                                          : win32::GetProcessSessionId();
  auto held = trayLocks_.find(session);
  if (args[1] == "take") {
    // One hold per session in this process; a second take fails before any semaphore is touched.
    if (held != trayLocks_.end())
      throw ScriptError("the tray lock of session " + args.back() + " is held already");
    // A named semaphore with count 1 and maximum 1. If another process already made it, the
    // existing one is opened, and the wait below shows whether it is free.
    win32::HANDLE semaphore = win32::CreateSemaphore(nullptr, 1, 1, TrayLockName(session));
    if (semaphore == nullptr)
      throw ScriptError("cannot create the tray lock: error " +
                        std::to_string(win32::GetLastError()));
    // The zero timeout never blocks. A lock that is already taken fails at once, and its handle is
    // closed so nothing is kept.
    if (win32::WaitForSingleObject(semaphore, 0) != win32::WAIT_OBJECT_0) {
      win32::CloseHandle(semaphore);
      throw ScriptError("the tray lock is taken by another process");
    }
    trayLocks_.emplace(session, semaphore);
  } else if (args[1] == "give") {
    if (held == trayLocks_.end())
      throw ScriptError("the tray lock of that session is not held here");
    // Releasing before closing puts the count back, so another process can take the lock.
    win32::ReleaseSemaphore(held->second, 1, nullptr);
    win32::CloseHandle(held->second);
    trayLocks_.erase(held);
  } else {
    throw ScriptError("expected take or give: " + args[1]);
  }
}

void FingerHost::Logoff(const Args&) {
  // The id comes from the registered name, so only windows that registered the same string
  // recognise it; it is broadcast with both parameters 0.
  win32::PostMessage(win32::HWND_BROADCAST, win32::RegisterWindowMessage("VSHome::LogoffMessage"),
                     0, 0);
}

void FingerHost::Dialogs(const Args& args) {
  if (args[1] == "off") {
    // An empty function removes the suite's box service.
    infzr2::SetMessageBoxService({});
  } else if (args[1] == "on") {
    // The suite's boxes are the platform's, and read the same in the transcript.
    infzr2::SetMessageBoxService([](std::uint32_t parent, const BaseString& text,
                                    const BaseString& caption, std::uint32_t flags) {
      // Texts are converted to UTF-8, so the suite's boxes go through the same win32::MessageBox
      // as the host's own.
      return win32::MessageBox(parent, infzr2::ToUtf8(text), infzr2::ToUtf8(caption), flags);
    });
  } else {
    throw ScriptError("expected on or off: " + args[1]);
  }
}

void FingerHost::Privilege(const Args& args) {
  if (args[1] != "shutdown") throw ScriptError("unknown privilege: " + args[1]);
  // Only the shutdown privilege is known; the flag must be 0 or 1.
  win32::SetPrivilegeHeld("SeShutdownPrivilege", ParseNumber(args[2], 1, "flag") == 1);
}

void FingerHost::Shutdown(const Args& args) {
  if (args[1] == "fail") {
    Expect(args, 3, 3, "shutdown fail CODE");
    win32::DWORD code = ParseNumber(args[2], 0xFFFFFFFFu, "error code");
    // 0 is the success state, so a failure needs another code.
    if (code == 0) throw ScriptError("a failure needs a code other than 0");
    win32::SetShutdownFailure(code);
  } else if (args[1] == "ok") {
    Expect(args, 2, 2, "shutdown ok");
    // Code 0 clears any failure set before.
    win32::SetShutdownFailure(0);
  } else {
    throw ScriptError("expected fail or ok: " + args[1]);
  }
}

void FingerHost::WatchShutdowns() {
  win32::SetShutdownObserver([this](const win32::ShutdownRecord& record) {
    // An exitWindows record prints as exitwindows whatever its flags. Other records print as
    // reboot when EWX_REBOOT is set, and as shutdown otherwise.
    std::string what = record.exitWindows                        ? "exitwindows"
                       : (record.flags & win32::EWX_REBOOT) != 0 ? "reboot"
                                                                 : "shutdown";
    out_ << what << " flags=" << Hex(record.flags) << " reason=" << Hex(record.reason) << "\n";
  });
}

}  // namespace fingerhost
