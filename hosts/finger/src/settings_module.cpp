/*
 * Drives the settings module through the infzr2 framework for the script. Install loads the sample
 * plug-ins, points their log at the transcript and opens the main window used as the default
 * parent. Load maps the module, and the system commands create, query, show and release a
 * PropertySheetExtension made by Object_CreateObject_2_zr2. Framework errors inside Guarded become
 * error lines instead of ending the script, while misuse by the host, such as a missing settings
 * object, throws ScriptError. module_ is the host's own reference to the library, which Unload
 * drops before asking the framework to unload idle modules.
 */
#include "settings_module.h"

#include <iomanip>
#include <sstream>
#include <utility>

#include "../plugins/sample_plugins.h"
#include "arguments.h"
#include "hostscript/script.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/text.h"
#include "win32/prsht.h"

// The factory that makes an object from a class id and an interface id, both given as wide
// strings.
extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);

namespace fingerhost {
namespace {

using hostscript::quote;

// The single target of LogLine, which is handed over as a plain function pointer with no context;
// Install sets it.
std::ostream* logStream = nullptr;
void LogLine(const char* line) { *logStream << line << "\n"; }

// e.g. code 5 gives 0x00000005.
std::string Hex(std::uint32_t code) {
  std::ostringstream text;
  text << "0x" << std::uppercase << std::hex << std::setw(8) << std::setfill('0') << code;
  return text.str();
}

}  // namespace

bool SettingsModule::Install(std::ostream& err) {
  logStream = &out_;
  std::string error;
  // The suite's settings plug-ins are installed before the control centre starts.
  if (!infzr2::LoadModule(options_.plugins, &error)) {
    err << error << "\n";
    return false;
  }
  samples_ = win32::LoadLibraryEx(options_.plugins, 0);
  auto setLog = reinterpret_cast<sample_plugins::SetLog>(
      win32::GetProcAddress(samples_, sample_plugins::kSetLog));
  // A library without the log-setter export is rejected before anything is logged.
  if (setLog == nullptr) {
    err << "not the sample plug-in module: " << options_.plugins << "\n";
    return false;
  }
  setLog(&LogLine);
  // A visible 640x480 popup at 100,100 that `system show` uses as its parent when none is given.
  mainWindow_ = win32::CreateWindowEx(0, "VSHomeWindow", "Control Center",
                                      win32::WS_POPUP | win32::WS_CAPTION | win32::WS_VISIBLE, 100,
                                      100, 640, 480, 0, 0);
  return true;
}

void SettingsModule::Plugin(const Args& args) {
  auto set =
      reinterpret_cast<sample_plugins::Set>(win32::GetProcAddress(samples_, sample_plugins::kSet));
  // Every argument is checked for '=' before any set call, so a malformed argument changes
  // nothing.
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i].find('=') == std::string::npos) throw ScriptError("expected KEY=VALUE: " + args[i]);
  }
  set(args[1].c_str(), nullptr, nullptr);
  for (std::size_t i = 2; i < args.size(); ++i) {
    std::size_t equals = args[i].find('=');
    std::string key = args[i].substr(0, equals), value = args[i].substr(equals + 1);
    // The key ends at the first '=': "a=b=c" gives key a and value b=c.
    if (!set(args[1].c_str(), key.c_str(), value.c_str()))
      throw ScriptError("bad plug-in setting: " + args[i]);
  }
  // The suite's plug-ins are the machine's: an elevated process finds the same.
  std::string line = "plugin";
  // Each argument is quoted, so the elevated process tokenizes the same values.
  for (std::size_t i = 1; i < args.size(); ++i) line += " " + quote(args[i]);
  forward_(line);
}

void SettingsModule::Load(const Args&) {
  // A second load is a script error, not an error line.
  if (module_ != nullptr) throw ScriptError("the settings module is loaded already");
  // The module's start reaches the framework late-bound: a framework it cannot load fails the
  // start with a delayed-load failure, which is reported like any error of the module.
  Guarded([&] {
    std::string error;
    // A failed framework load prints an error line and leaves module_ null, so Load can be tried
    // again.
    if (!infzr2::LoadModule(options_.library, &error)) {
      out_ << "error load text=" << quote(error) << "\n";
      return;
    }
    module_ = win32::LoadLibraryEx(options_.library, 0);
    out_ << "loaded optdesk\n";
  });
}

Gui::PropertySheetExtension& SettingsModule::Settings() {
  // Every system command except create goes through this, so using one before create is a
  // ScriptError.
  if (!settings_) throw ScriptError("no settings object: system create first");
  return *settings_.get();
}

void SettingsModule::Guarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& error) {
    std::string codes;
    // Each layer's code is joined with commas, e.g. code=0x00000001,0x00000002.
    for (const ErrorLayer& layer : error.Layers())
      codes += (codes.empty() ? "" : ",") + Hex(layer.code);
    out_ << "error code=" << codes << " text=" << quote(infzr2::ToUtf8(error.Format())) << "\n";
  } catch (const std::runtime_error& failure) {  // the late binding of infzr2
    out_ << "error text=" << quote(failure.what()) << "\n";
  }
}

void SettingsModule::SystemCreate(const Args&) {
  Guarded([&] {
    // settings_ is assigned only after creation returns, so a throwing factory leaves the previous
    // object in place.
    settings_ = FacePtr<Gui::PropertySheetExtension>(
        static_cast<Gui::PropertySheetExtension*>(Object_CreateObject_2_zr2(
            L"CID_Gui::Settings::System", L"IID_Gui::PropertySheetExtension")));
    out_ << "created CID_Gui::Settings::System\n";
  });
}

void SettingsModule::SystemAvailable(const Args&) {
  // Settings() runs outside Guarded, so a missing object throws a ScriptError instead of printing
  // an error line.
  Gui::PropertySheetExtension& settings = Settings();
  Guarded([&] {
    bool available = settings.IsAvailable();
    out_ << "available " << (available ? 1 : 0) << "\n";
  });
}

void SettingsModule::SystemPages(const Args&) {
  Gui::PropertySheetExtension& settings = Settings();
  Guarded([&] {
    Gui::PageHandles pages = settings.GetPages();
    out_ << "pages";
    for (win32::HPROPSHEETPAGE page : pages) {
      // A page with no record prints its title as "?".
      const win32::PROPSHEETPAGE* record = win32::GetPropertySheetPage(page);
      out_ << " " << quote(record != nullptr ? record->pszTitle : "?");
    }
    out_ << "\n";
    // The caller owns the handles it was given.
    for (win32::HPROPSHEETPAGE page : pages) win32::DestroyPropertySheetPage(page);
  });
}

void SettingsModule::SystemShow(const Args& args) {
  // An explicit handle when one is given, otherwise the window Install created.
  std::uint32_t parent =
      args.size() == 3 ? ParseNumber(args[2], 0xFFFFFFFFu, "window handle") : mainWindow_;
  Gui::PropertySheetExtension& settings = Settings();
  Guarded([&] {
    settings.Show(parent);
    out_ << "show returned\n";
  });
}

void SettingsModule::SystemNested(const Args& args) {
  // Needs an active modal sheet, which exists only while a sheet is being shown.
  if (win32::ActiveModalSheet() == 0) throw ScriptError("system nested runs inside an open sheet");
  std::uint32_t parent = args.size() == 3 ? ParseNumber(args[2], 0xFFFFFFFFu, "window handle")
                                          : static_cast<std::uint32_t>(win32::ActiveModalSheet());
  // A settings object of its own, released when its sheet is over.
  Guarded([&] {
    // second is released when the lambda ends, including when Show throws.
    FacePtr<Gui::PropertySheetExtension> second(
        static_cast<Gui::PropertySheetExtension*>(Object_CreateObject_2_zr2(
            L"CID_Gui::Settings::System", L"IID_Gui::PropertySheetExtension")));
    second->Show(parent);
    out_ << "show returned\n";
  });
}

void SettingsModule::SystemRelease(const Args&) {
  // Called only for its check, so releasing with no object is a ScriptError.
  Settings();
  settings_.reset();
  out_ << "released CID_Gui::Settings::System\n";
}

void SettingsModule::Unlocked(const Args& args) {
  if (module_ == nullptr) throw ScriptError("the settings module is not loaded");
  using IsUnlocked = int (*)(unsigned);
  auto query =
      reinterpret_cast<IsUnlocked>(win32::GetProcAddress(module_, "Module_IsUnlocked_2_zr2"));
  // The export is looked up on each call, and its int result is printed.
  out_ << "unlocked " << query(ParseNumber(args[1], 0xFFFFFFFFu, "idle time")) << "\n";
}

void SettingsModule::Unload(const Args& args) {
  std::uint32_t idle = ParseNumber(args[1], 0xFFFFFFFFu, "idle time");
  // The host's own reference would keep the library mapped; the framework decides.
  if (module_ != nullptr) win32::FreeLibrary(std::exchange(module_, nullptr));
  int unloaded = infzr2::UnloadIdleModules(idle);
  out_ << "unloaded " << unloaded << "\n";
  // When the framework still counts more than one loaded module, the host takes a handle again so
  // `unlocked` keeps working; otherwise module_ stays null.
  if (infzr2::LoadedModuleCount() > 1) module_ = win32::LoadLibraryEx(options_.library, 0);
}

// Drops only the host's own reference; the framework is not asked to unload anything.
void SettingsModule::FreeModule() {
  if (module_ != nullptr) win32::FreeLibrary(std::exchange(module_, nullptr));
}

}  // namespace fingerhost
