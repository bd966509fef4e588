/*
 * Drives the finger-host script and, in the elevated server, the lines its host forwards.
 * FingerHost loads the sample plug-in module, then runs each line through a ScriptRunner. The
 * runner's around-hook rejects unknown commands and commands that cannot run with a sheet open,
 * and flushes output after each. Registry writes by the settings code are observed and printed as
 * "reg write" lines, except those the host makes itself while `hostWriting_` is set. In the
 * elevated process, lines come from ServerConsole and results go back through it; otherwise Start
 * installs the elevation prompt, local server observer and queue idle hook. Start must precede
 * Run, RunGui and ServeOnScreen.
 */
#include "finger_host.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "../plugins/sample_plugins.h"
#include "arguments.h"
#include "hostscript/script.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/text.h"
#include "win32/com.h"
#include "win32/kernel.h"
#include "win32/prsht.h"
#include "win32/registry.h"
#include "win32/token.h"
#include "win32/window.h"

// Factory used by `system create` and `system nested` with class and interface id strings. Its
// result is cast to the interface asked for.
extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);

namespace fingerhost {
namespace {

using hostscript::quote;
using hostscript::tokenize;

// The sample module takes a plain function pointer, which cannot capture a host. Start points this
// global at its `out_`, so the last started host receives the log.
std::ostream* logStream = nullptr;
void LogLine(const char* line) { *logStream << line << "\n"; }

std::uint64_t ParseQword(const std::string& text) {
  // Text that does not parse becomes a ScriptError naming it.
  auto value = hostscript::parse_unsigned(text, UINT64_MAX, 0);
  if (!value) throw ScriptError("bad qword: " + text);
  return *value;
}

win32::HKEY ParseHive(const std::string& name) {
  if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE") return win32::HKEY_LOCAL_MACHINE;
  if (name == "HKCU" || name == "HKEY_CURRENT_USER") return win32::HKEY_CURRENT_USER;
  // Only these two hives are accepted, by short or long name.
  throw ScriptError("unknown hive: " + name + " (HKLM or HKCU)");
}

std::string Hex(std::uint32_t code) {
  std::ostringstream text;
  // Eight upper-case hex digits: 5 prints as "0x00000005".
  text << "0x" << std::uppercase << std::hex << std::setw(8) << std::setfill('0') << code;
  return text.str();
}

std::string TypeName(win32::DWORD type) {
  switch (type) {
    case win32::REG_SZ:
      return "sz";
    case win32::REG_EXPAND_SZ:
      return "expand_sz";
    case win32::REG_BINARY:
      return "binary";
    case win32::REG_DWORD:
      return "dword";
    case win32::REG_QWORD:
      return "qword";
    case win32::REG_MULTI_SZ:
      return "multi_sz";
    default:
      // Types without a name print as their decimal number.
      return std::to_string(type);
  }
}

std::string ShowValue(win32::DWORD type, const std::vector<std::uint8_t>& data) {
  // Assembles up to `size` bytes little-endian, from the last byte back to the first. Bytes 01 02
  // 00 00 give 0x201 = 513.
  auto little = [&](std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = std::min(size, data.size()); i-- > 0;) value = value << 8 | data[i];
    return value;
  };
  // Numbers print in decimal only when the data has the exact size; any other size falls through
  // to the hex dump.
  if (type == win32::REG_DWORD && data.size() == 4) return std::to_string(little(4));
  if (type == win32::REG_QWORD && data.size() == 8) return std::to_string(little(8));
  if (type == win32::REG_SZ || type == win32::REG_EXPAND_SZ)
    return quote(std::string(data.begin(), data.end()));
  std::ostringstream hex;
  for (std::size_t i = 0; i < data.size(); ++i) {
    // int{} makes each byte print as a number, not a character: {0x0a, 0xff} shows as "0a ff".
    hex << (i == 0 ? "" : " ") << std::hex << std::setw(2) << std::setfill('0') << int{data[i]};
  }
  return quote(hex.str());
}

}  // namespace

FingerHost::FingerHost(std::ostream& out, std::ostream& err)
    : out_(out),
      err_(err),
      commands_(CommandRows()),
      runner_(commands_, out, err, hostscript::ScriptRunner::Stop::Return) {
  // Wraps every command the runner executes.
  runner_.set_around(
      [this](const Args& args, const std::string&, const std::function<void()>& run) {
        if (!commands_.find(args[0])) throw ScriptError("unknown command: " + args[0]);
        // A second sheet may run inside the open one, as a second component of the control centre
        // would show it; the settings object of the open sheet stays as it is.
        bool nested = args[0] == "system" && args.size() >= 2 && args[1] == "nested";
        // `system` (other than `nested`), `load` and `unload` are refused while a modal sheet is
        // active. `load` then fails with "load while the sheet is open".
        bool needsNoSheet =
            (args[0] == "system" && !nested) || args[0] == "load" || args[0] == "unload";
        if (needsNoSheet && OpenSheet() != 0)
          throw ScriptError(args[0] + " while the sheet is open");
        // Output is flushed whether the command succeeds or throws, so it lands before whatever
        // the runner prints next.
        try {
          run();
        } catch (const ScriptError&) {
          out_.flush();
          throw;
        }
        out_.flush();
      });
  // Callbacks given to the GUI module. A failure leaves `available` false and its text in `error`.
  calls_.available = [this](std::string& error) {
    bool available = false;
    try {
      Guarded([&] { available = Settings().IsAvailable(); });
    } catch (const ScriptError& e) {
      error = e.what();
    }
    return available;
  };
  calls_.show = [this] {
    // Cleared first, so `written_` holds only the writes made while this sheet showed. The
    // elevated process's writes are appended afterwards with the "elevated: " prefix.
    written_.clear();
    std::ostringstream failure;
    try {
      Gui::PropertySheetExtension& settings = Settings();
      Guarded([&] { settings.Show(mainWindow_); });
    } catch (const ScriptError& e) {
      failure << e.what();
    }
    // `elevated_` is set from the local server observer under this mutex.
    std::lock_guard lock(elevationMutex_);
    if (elevated_) {
      for (const std::string& line : elevated_->TakeWrites())
        written_.push_back("elevated: " + line);
    }
    return failure.str();
  };
  calls_.written = [this] { return written_; };
}

FingerHost::~FingerHost() {
  // Hooks are cleared before the state they reach is destroyed. Resetting `elevated_` closes the
  // socket through ElevatedConsole's destructor.
  win32::SetIdleHook({});
  infzr2::SetIdleHook({});
  win32::SetElevationPrompt({});
  win32::SetLocalServerObserver({});
  {
    std::lock_guard lock(elevationMutex_);
    elevated_.reset();
  }
  win32::SetMessageBoxUser({});
  win32::SetShutdownObserver({});
  infzr2::SetMessageBoxService({});
  // Each held tray lock is released once and its handle closed.
  for (auto& [session, semaphore] : trayLocks_) {
    win32::ReleaseSemaphore(semaphore, 1, nullptr);
    win32::CloseHandle(semaphore);
  }
  win32::RegSetWriteObserver({});
  infzr2::SetBackChannelHelpViewer({});
  // The settings object is released before the settings module's library is freed.
  settings_.reset();
  gui_.reset();
  if (module_ != nullptr) win32::FreeLibrary(module_);
}

bool FingerHost::Start(const Options& options) {
  options_ = options;
  // In the elevated server, lines come from the host over standard input, and each line's outcome
  // goes back as "done" or "fail".
  if (options_.elevatedProcess) {
    // The host that sent the line reports how it went; this process goes on.
    runner_.read_with([this](std::string& line) { return serverConsole_.Next(&line); });
    runner_.report_to([this](const std::string& failure) {
      out_.flush();
      serverConsole_.Ran(failure);
    });
  }
  runner_.set_interactive(options_.interactive, "finger-host: type help for the commands",
                          [this] { return OpenSheet() != 0 ? "sheet" : ""; });
  logStream = &out_;
  std::string error;
  // The suite's settings plug-ins are installed before the control centre starts.
  if (!infzr2::LoadModule(options_.plugins, &error)) {
    err_ << error << "\n";
    return false;
  }
  samples_ = win32::LoadLibraryEx(options_.plugins, 0);
  auto setLog = reinterpret_cast<sample_plugins::SetLog>(
      win32::GetProcAddress(samples_, sample_plugins::kSetLog));
  // A module without the set-log export is refused and Start fails.
  if (setLog == nullptr) {
    err_ << "not the sample plug-in module: " << options_.plugins << "\n";
    return false;
  }
  setLog(&LogLine);
  // This window is the parent `system show` and the GUI's show use unless one is given.
  mainWindow_ = win32::CreateWindowEx(0, "VSHomeWindow", "Control Center",
                                      win32::WS_POPUP | win32::WS_CAPTION | win32::WS_VISIBLE, 100,
                                      100, 640, 480, 0, 0);
  win32::RegSetWriteObserver([this](const std::string& hive, const std::string& path,
                                    const std::string& name, win32::DWORD type,
                                    const std::vector<std::uint8_t>& data) {
    // Writes the host makes itself (`reg set`, the server registration) run with `hostWriting_`
    // set and are not reported.
    if (hostWriting_) return;
    std::ostringstream line;
    line << "reg write "
         << (hive == "HKEY_CURRENT_USER"    ? "HKCU"
             : hive == "HKEY_LOCAL_MACHINE" ? "HKLM"
                                            : hive)
         << " " << quote(path) << " " << quote(name) << " " << TypeName(type) << " "
         << ShowValue(type, data);
    out_ << line.str() << "\n";
    written_.push_back(line.str());
    // The elevated sheet's writes are shown by the control centre that asked for it.
    if (options_.elevatedProcess && options_.onScreen) serverConsole_.Wrote(line.str());
  });
  // Starts as if the script had run `help-service on` and `dialogs on`.
  HelpService({"help-service", "on"});
  Dialogs({"dialogs", "on"});
  WatchShutdowns();
  win32::SetMessageBoxUser([this](const win32::MessageBoxParams& box) { return AnswerBox(box); });
  win32::SetIdleHook([this] { return OnIdle(); });
  // Only the non-elevated host installs the prompt, the server observer and the queue idle hook;
  // the elevated server just marks its process elevated.
  if (options_.elevatedProcess) {
    win32::SetProcessElevation(1);
  } else {
    win32::SetElevationPrompt(
        [this](const std::string& moniker, win32::HWND) { return AnswerElevationPrompt(moniker); });
    win32::SetLocalServerObserver([this](int console) { AdoptElevatedServer(console); });
    infzr2::SetIdleHook([this] { return OnQueueIdle(); });
  }
  return true;
}

int FingerHost::Run(std::istream& script) {
  runner_.read_from(script);
  runner_.run();
  {
    std::lock_guard lock(elevationMutex_);
    // After the script, an unanswered question in the elevated process is noted with 2.
    NoteUnansweredQuestions();
  }
  // The screenshot is taken only when the script exited with 0. A failure is printed and noted
  // with 1.
  if (runner_.exit_code() == 0 && options_.screenshot) {
    try {
      Screenshot(0, *options_.screenshot);
    } catch (const ScriptError& error) {
      err_ << "screenshot: " << error.what() << "\n";
      runner_.note(1);
    }
  }
  return runner_.exit_code();
}

// Sets the suite up through ordinary command lines. Any failing line ends with 1 and its message.
int FingerHost::RunGui(int& argc, char** argv) {
  try {
    // The suite as installed: its launcher, so that the General page's option takes effect, and a
    // plug-in, so that the sheet has a page of its own beside General.
    Execute(
        R"(reg set HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion\Run" VSZRLauncher sz "C:\VSZR\launcher.exe")");
    Execute("plugin Fingerprints pages=Fingerprints");
    Execute("load");
    Execute("system create");
    // The suite as installed has its elevated server, which shows its sheet on screen too.
    WriteServerRegistration(options_.screenServer);
    return ScreenModule().run(argc, argv, calls_);
  } catch (const ScriptError& error) {
    err_ << "finger-host: " << error.what() << "\n";
    return 1;
  }
}

int FingerHost::ServeOnScreen(int& argc, char** argv, std::function<bool()> serve) {
  GuiCalls calls;
  calls.serve = std::move(serve);
  try {
    return ScreenModule().run(argc, argv, calls);
  } catch (const ScriptError& error) {
    // Without a screen it never says it runs: the client's elevation fails, its sheet stays.
    err_ << "finger-elevated-server: " << error.what() << "\n";
    return 1;
  }
}

GuiModule& FingerHost::ScreenModule() {
  std::string error;
  // Loaded at first use and kept in `gui_`. A failed load is tried again on the next call.
  if (!gui_) gui_ = GuiModule::load(kGuiModule, error);
  if (!gui_) throw ScriptError(error);
  return *gui_;
}

void FingerHost::Screenshot(win32::HWND window, const std::string& path) {
  GuiShot shot;
  if (!ScreenModule().screenshot(window, calls_, path, shot)) throw ScriptError(shot.error);
  out_ << "screenshot " << quote(path) << " " << shot.width << "x" << shot.height << "\n";
}

// OpenSheet gives 0 without a sheet, which per the command's help draws the control centre.
void FingerHost::ScreenshotCommand(const Args& args) { Screenshot(OpenSheet(), args[1]); }

bool FingerHost::Step() { return runner_.step(); }

// Set-up lines are read until the empty line that EndOfCommands sends. The reader is then
// switched, so lines forwarded later, empty ones included, come through.
void FingerHost::RunSetup() {
  // Up to the empty line; then the lines forwarded while the sheet is open.
  runner_.read_with(
      [this](std::string& line) { return serverConsole_.Next(&line) && !line.empty(); });
  // Steps until the reader ends the set-up phase.
  while (runner_.step()) {
  }
  runner_.read_with([this](std::string& line) { return serverConsole_.Next(&line); });
}

void FingerHost::Execute(const std::string& line) { runner_.execute(line); }

// Reports a failing line on `err_` and answers false instead of throwing.
bool FingerHost::ExecuteLine(const std::string& line) {
  try {
    Execute(line);
    return true;
  } catch (const ScriptError& error) {
    err_ << error.what() << "\n";
    return false;
  }
}

bool FingerHost::OnIdle() {
  // `--crash`: std::endl flushes the line before _Exit ends the process without running
  // destructors.
  if (options_.dieWhenShown) {
    out_ << "server dies while its sheet is shown" << std::endl;
    std::_Exit(3);
  }
  if (Step()) return true;
  // The host that forwards the lines reports how its script ended.
  if (options_.elevatedProcess) return false;
  if (!runner_.stopped()) runner_.fail("the script ended with the sheet open");
  return false;  // the sheet closes as with Cancel
}

// 0 when no modal sheet is active.
win32::HWND FingerHost::OpenSheet() const { return win32::ActiveModalSheet(); }

void FingerHost::Reg(const Args& args) {
  const std::string& verb = args[1];
  if (verb == "set") {
    Expect(args, 7, 7, "reg set HIVE PATH NAME TYPE VALUE");
    struct Writing {
      bool& flag;
      ~Writing() { flag = false; }
    } writing{hostWriting_ = true};
    win32::HKEY key = nullptr;
    if (win32::RegCreateKeyEx(ParseHive(args[2]), args[3], win32::KEY_ALL_ACCESS, &key) !=
        win32::ERROR_SUCCESS) {
      throw ScriptError("cannot create " + args[2] + "\\" + args[3]);
    }
    const std::string& type = args[5];
    const std::string& value = args[6];
    std::vector<std::uint8_t> data;
    win32::DWORD code = 0;
    // Little-endian bytes: a dword of 258 is stored as 02 01 00 00.
    auto put = [&](std::uint64_t number, std::size_t size) {
      for (std::size_t i = 0; i < size; ++i)
        data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    };
    if (type == "sz" || type == "expand_sz") {
      code = type == "sz" ? win32::REG_SZ : win32::REG_EXPAND_SZ;
      data.assign(value.begin(), value.end());
    } else if (type == "dword") {
      code = win32::REG_DWORD;
      put(ParseNumber(value, 0xFFFFFFFFu, "dword"), 4);
    } else if (type == "qword") {
      code = win32::REG_QWORD;
      put(ParseQword(value), 8);
    } else if (type == "binary") {
      code = win32::REG_BINARY;
      std::istringstream bytes(value);
      // Whitespace-separated hex bytes, each read as "0x" plus the text with at most 0xFF: "0a ff"
      // stores 0x0a, 0xff. An empty value stores no bytes.
      for (std::string byte; bytes >> byte;) put(ParseNumber("0x" + byte, 0xFF, "byte"), 1);
    } else {
      // The key is closed before the error leaves.
      win32::RegCloseKey(key);
      throw ScriptError("unknown type: " + type + " (sz expand_sz dword qword binary)");
    }
    win32::LONG rc = win32::RegSetValueEx(key, args[4], code, data.data(), data.size());
    win32::RegCloseKey(key);
    if (rc != win32::ERROR_SUCCESS)
      throw ScriptError("cannot write " + args[4] + ": error " + std::to_string(rc));
  } else if (verb == "delete") {
    Expect(args, 4, 5, "reg delete HIVE PATH [NAME]");
    win32::HKEY hive = ParseHive(args[2]);
    // Without NAME the whole key tree goes. With NAME only that value goes, and a key that cannot
    // be opened is skipped silently.
    if (args.size() == 4) {
      win32::RegDeleteTree(hive, args[3]);
      return;
    }
    win32::HKEY key = nullptr;
    if (win32::RegOpenKeyEx(hive, args[3], win32::KEY_ALL_ACCESS, &key) == win32::ERROR_SUCCESS) {
      win32::RegDeleteValue(key, args[4]);
      win32::RegCloseKey(key);
    }
  } else if (verb == "readonly") {
    Expect(args, 5, 5, "reg readonly HIVE PATH 0|1");
    win32::HKEY hive = ParseHive(args[2]);
    win32::HKEY key = nullptr;
    // The key is created first, so the flag can be set on a key that did not exist.
    if (win32::RegCreateKeyEx(hive, args[3], win32::KEY_ALL_ACCESS, &key) == win32::ERROR_SUCCESS) {
      win32::RegCloseKey(key);
    }
    // The maximum of 1 limits the flag to 0 or 1.
    if (win32::RegSetKeyReadOnly(hive, args[3], ParseNumber(args[4], 1, "flag") == 1) !=
        win32::ERROR_SUCCESS) {
      throw ScriptError("cannot change " + args[3]);
    }
  } else if (verb == "print") {
    Expect(args, 5, 5, "reg print HIVE PATH NAME");
    win32::HKEY key = nullptr;
    win32::DWORD type = win32::REG_NONE;
    std::vector<std::uint8_t> data;
    win32::LONG rc = win32::RegOpenKeyEx(ParseHive(args[2]), args[3], win32::KEY_READ, &key);
    if (rc == win32::ERROR_SUCCESS) {
      rc = win32::RegQueryValueEx(key, args[4], &type, &data);
      win32::RegCloseKey(key);
    }
    out_ << "reg " << args[2] << " " << quote(args[3]) << " " << quote(args[4]);
    if (rc == win32::ERROR_SUCCESS) {
      out_ << " " << TypeName(type) << " " << ShowValue(type, data) << "\n";
    } else {
      // Printed when either the key or the value cannot be read.
      out_ << " missing\n";
    }
  } else {
    throw ScriptError("unknown reg command: " + verb);
  }
}

void FingerHost::Language(const Args& args) {
  infzr2::SetUiLanguage(static_cast<std::uint16_t>(ParseNumber(args[1], 0xFFFF, "language id")));
  std::lock_guard lock(elevationMutex_);
  // Queued so a later elevated process runs the same language line during its set-up.
  setupLines_.push_back("language " + args[1]);
}

void FingerHost::Session(const Args& args) {
  if (args[1] == "unreadable") {
    win32::SetProcessSessionIdReadable(false);
    return;
  }
  win32::SetProcessSessionId(ParseNumber(args[1], 0xFFFFFFFFu, "session id"));
  win32::SetProcessSessionIdReadable(true);
}

void FingerHost::Ticks(const Args& args) {
  if (args[1] == "real") {
    // nullopt returns to the real tick count.
    win32::SetTickCountForTesting(std::nullopt);
  } else {
    win32::SetTickCountForTesting(ParseNumber(args[1], 0xFFFFFFFFu, "tick count"));
  }
}

void FingerHost::Plugin(const Args& args) {
  auto set =
      reinterpret_cast<sample_plugins::Set>(win32::GetProcAddress(samples_, sample_plugins::kSet));
  // Every KEY=VALUE is checked before the first `set` call, so a malformed argument changes
  // nothing.
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i].find('=') == std::string::npos) throw ScriptError("expected KEY=VALUE: " + args[i]);
  }
  set(args[1].c_str(), nullptr, nullptr);
  for (std::size_t i = 2; i < args.size(); ++i) {
    std::size_t equals = args[i].find('=');
    std::string key = args[i].substr(0, equals), value = args[i].substr(equals + 1);
    if (!set(args[1].c_str(), key.c_str(), value.c_str()))
      throw ScriptError("bad plug-in setting: " + args[i]);
  }
  // The suite's plug-ins are the machine's: an elevated process finds the same.
  std::string line = "plugin";
  // Each argument is quoted so the elevated process splits the line into the same words.
  for (std::size_t i = 1; i < args.size(); ++i) line += " " + quote(args[i]);
  std::lock_guard lock(elevationMutex_);
  setupLines_.push_back(line);
}

void FingerHost::Load(const Args&) {
  // A second `load` is refused.
  if (module_ != nullptr) throw ScriptError("the settings module is loaded already");
  // The module's start reaches the framework late-bound: a framework it cannot load fails the
  // start with a delayed-load failure, which is reported like any error of the module.
  Guarded([&] {
    std::string error;
    // A failed load prints an error line without throwing: the script goes on and `module_` stays
    // null.
    if (!infzr2::LoadModule(options_.library, &error)) {
      out_ << "error load text=" << quote(error) << "\n";
      return;
    }
    module_ = win32::LoadLibraryEx(options_.library, 0);
    out_ << "loaded optdesk\n";
  });
}

Gui::PropertySheetExtension& FingerHost::Settings() {
  if (!settings_) throw ScriptError("no settings object: system create first");
  return *settings_.get();
}

// Framework errors become output lines, not script failures. Each layer's code is joined by
// commas, e.g. "error code=0x80004005,0x00000001". A ScriptError from `call` is not caught here.
void FingerHost::Guarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& error) {
    std::string codes;
    for (const ErrorLayer& layer : error.Layers())
      codes += (codes.empty() ? "" : ",") + Hex(layer.code);
    out_ << "error code=" << codes << " text=" << quote(infzr2::ToUtf8(error.Format())) << "\n";
  } catch (const std::runtime_error& failure) {  // the late binding of infzr2
    out_ << "error text=" << quote(failure.what()) << "\n";
  }
}

void FingerHost::System(const Args& args) {
  const std::string& verb = args[1];
  if (verb == "create") {
    Guarded([&] {
      settings_ = FacePtr<Gui::PropertySheetExtension>(
          static_cast<Gui::PropertySheetExtension*>(Object_CreateObject_2_zr2(
              L"CID_Gui::Settings::System", L"IID_Gui::PropertySheetExtension")));
      out_ << "created CID_Gui::Settings::System\n";
    });
  } else if (verb == "available") {
    Gui::PropertySheetExtension& settings = Settings();
    Guarded([&] {
      bool available = settings.IsAvailable();
      out_ << "available " << (available ? 1 : 0) << "\n";
    });
  } else if (verb == "pages") {
    Gui::PropertySheetExtension& settings = Settings();
    Guarded([&] {
      Gui::PageHandles pages = settings.GetPages();
      out_ << "pages";
      for (win32::HPROPSHEETPAGE page : pages) {
        const win32::PROPSHEETPAGE* record = win32::GetPropertySheetPage(page);
        // "?" stands in when a page's record cannot be read.
        out_ << " " << quote(record != nullptr ? record->pszTitle : "?");
      }
      out_ << "\n";
      // The caller owns the handles it was given.
      for (win32::HPROPSHEETPAGE page : pages) win32::DestroyPropertySheetPage(page);
    });
  } else if (verb == "show") {
    // An explicit parent is parsed as a 32-bit handle; without one, the main window is the parent.
    std::uint32_t parent =
        args.size() == 3 ? ParseNumber(args[2], 0xFFFFFFFFu, "window handle") : mainWindow_;
    Gui::PropertySheetExtension& settings = Settings();
    Guarded([&] {
      settings.Show(parent);
      out_ << "show returned\n";
    });
  } else if (verb == "nested") {
    // The around-hook lets `nested` through in any state; it must run inside an open sheet.
    if (OpenSheet() == 0) throw ScriptError("system nested runs inside an open sheet");
    std::uint32_t parent = args.size() == 3 ? ParseNumber(args[2], 0xFFFFFFFFu, "window handle")
                                            : static_cast<std::uint32_t>(OpenSheet());
    // A settings object of its own, released when its sheet is over.
    Guarded([&] {
      FacePtr<Gui::PropertySheetExtension> second(
          static_cast<Gui::PropertySheetExtension*>(Object_CreateObject_2_zr2(
              L"CID_Gui::Settings::System", L"IID_Gui::PropertySheetExtension")));
      second->Show(parent);
      out_ << "show returned\n";
    });
  } else if (verb == "release") {
    // Called for its check only: `release` without a settings object fails like the other verbs.
    Settings();
    settings_.reset();
    out_ << "released CID_Gui::Settings::System\n";
  } else {
    throw ScriptError("unknown system command: " + verb);
  }
}

void FingerHost::SessionChange(const Args&) { infzr2::TriggerSessionChange(); }

void FingerHost::Unlocked(const Args& args) {
  if (module_ == nullptr) throw ScriptError("the settings module is not loaded");
  using IsUnlocked = int (*)(unsigned);
  auto query =
      reinterpret_cast<IsUnlocked>(win32::GetProcAddress(module_, "Module_IsUnlocked_2_zr2"));
  out_ << "unlocked " << query(ParseNumber(args[1], 0xFFFFFFFFu, "idle time")) << "\n";
}

void FingerHost::Unload(const Args& args) {
  std::uint32_t idle = ParseNumber(args[1], 0xFFFFFFFFu, "idle time");
  // The host's own reference would keep the library mapped; the framework decides.
  if (module_ != nullptr) win32::FreeLibrary(std::exchange(module_, nullptr));
  int unloaded = infzr2::UnloadIdleModules(idle);
  out_ << "unloaded " << unloaded << "\n";
  // `module_` is taken again only while the framework still reports more than one loaded module.
  if (infzr2::LoadedModuleCount() > 1) module_ = win32::LoadLibraryEx(options_.library, 0);
}

}  // namespace fingerhost
