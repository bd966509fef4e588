// Sample settings plug-ins of the suite: a module of its own that the framework loads like any
// other, offering one class "CID_Sample::Plugin|NAME" per plug-in the script defines.
#include "sample_plugins.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "infzr2/error.h"
#include "infzr2/gui.h"
#include "infzr2/object.h"
#include "infzr2/text.h"
#include "win32/message_box.h"
#include "win32/prsht.h"
#include "win32/version.h"

// Gives the module's entry points C names and default visibility, so they can be looked up by the
// exact names that sample_plugins.h lists.
#define SAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One plug-in as the script defined it. Each field starts at what a plug-in has when its key is
// never set: order 0, available, no pages, and no call failing or asking for a reboot.
struct PluginConfig {
  std::string name;
  std::uint32_t order = 0;
  bool available = true;
  std::vector<std::string> pages;
  bool failGetPages = false;
  bool reboot = false;
  bool failCreate = false;
  std::string killBox;      // a page asked to let go shows this question; No keeps the page
  bool failApply = false;   // a page raises an Error when applied
  bool failClosed = false;  // OnSheetClosed raises an Error
};

// Guards plugins, which SamplePlugins_Set changes and CreateInstance and EnumClasses read. Each
// Plugin keeps its own copy of its config, so a later Set does not reach objects already made.
std::mutex configMutex;
std::vector<PluginConfig> plugins;  // in discovery order
// Log drops every line until SamplePlugins_SetLog gives it a function.
void (*logLine)(const char*) = nullptr;

void Log(const std::string& line) {
  if (logLine != nullptr) logLine(line.c_str());
}

const wchar_t kClassPrefix[] = L"CID_Sample::Plugin|";

// For the name "a", the class id is "CID_Sample::Plugin|a". CreateInstance compares a requested id
// against this exactly.
BaseString ClassIdOf(const std::string& name) { return kClassPrefix + infzr2::FromUtf8(name); }

// Counted objects of this module; weak references are not needed by anyone here.
template <class Interface>
class Counted : public Interface {
 public:
  // Never revives an object whose count has reached zero. The loop retries when another thread
  // changes the count, and it returns false once it reads 0, so Answer then gives null.
  bool AddRef() override {
    std::uint32_t count = count_.load();
    do {
      if (count == 0) return false;
    } while (!count_.compare_exchange_weak(count, count + 1));
    return true;
  }
  std::uint64_t GetIdentity() override { return reinterpret_cast<std::uintptr_t>(this); }
  void AttachWeakReference(WeakReference*) override {}
  void DetachWeakReference(WeakReference*) override {}
  void Release() override {
    if (count_.fetch_sub(1) == 1) delete this;
  }

 protected:
  Counted() = default;
  virtual ~Counted() = default;
  // Returns this with a new reference for a null id, for own or for IID_BaseFace. Any other id
  // gets null.
  BaseFace* Answer(const wchar_t* interfaceId, const wchar_t* own) {
    if (interfaceId != nullptr && std::wcscmp(interfaceId, own) != 0 &&
        std::wcscmp(interfaceId, L"IID_BaseFace") != 0) {
      return nullptr;
    }
    return AddRef() ? this : nullptr;
  }

 private:
  std::atomic<std::uint32_t> count_{1};
};

// Each page shows one line of text; its template lives as long as its handle.
unsigned ReleasePage(void*, unsigned message, win32::PROPSHEETPAGE* page) {
  // On PSPCB_RELEASE, the template that PageTemplate made for this page is freed along with its
  // handle.
  if (message == win32::PSPCB_RELEASE) {
    Log("page " + page->pszTitle + " destroyed");
    delete page->pResource;
  }
  return 1;
}

// Builds a heap template of 212 by 120 dialog units holding one static line, "TITLE settings".
// ReleasePage deletes it.
const win32::DLGTEMPLATE* PageTemplate(const std::string& title) {
  auto* page = new win32::DLGTEMPLATE;
  page->style = win32::WS_CHILD | win32::WS_DISABLED | win32::WS_CAPTION | win32::DS_SETFONT;
  page->cx = 212;
  page->cy = 120;
  page->caption = title;
  page->font = "MS Shell Dlg";
  page->pointSize = 8;
  page->items.push_back(
      {win32::WS_CHILD | win32::WS_VISIBLE, 0, 7, 7, 198, 8, 1000, "STATIC", title + " settings"});
  return page;
}

// What a page does with the sheet's notifications.
win32::DLGPROC PageProc(const PluginConfig& config, const std::string& title) {
  // Captures copies of the fields it needs, not the config itself, so the procedure stays valid
  // after its Plugin is gone.
  return [name = config.name, killBox = config.killBox, failApply = config.failApply, title](
             win32::HWND page, win32::UINT message, win32::WPARAM,
             win32::LPARAM lParam) -> win32::INT_PTR {
    if (message != win32::WM_NOTIFY) return 0;
    switch (reinterpret_cast<const win32::NMHDR*>(lParam)->code) {
      case win32::PSN_KILLACTIVE:
        // With no killBox the page lets go at once. When the person answers No, DWL_MSGRESULT is
        // set to TRUE, which keeps the page. Either way, returning 1 marks the notification as
        // handled.
        if (killBox.empty()) return 0;
        if (win32::MessageBox(page, killBox, name, win32::MB_YESNO | win32::MB_ICONQUESTION) ==
            win32::IDNO) {
          win32::SetWindowLongPtr(page, win32::DWL_MSGRESULT, win32::TRUE);  // the page stays
        }
        return 1;
      case win32::PSN_APPLY:
        // The failing page is logged before the Error is raised, so the log names the page even
        // when the Error ends the apply.
        if (!failApply) return 0;
        Log("page " + title + " apply error");
        throw Error(0x80004005u, infzr2::FromUtf8(title) + L" cannot store its settings");
      default:
        return 0;
    }
  };
}

class Plugin final : public Counted<Gui::SystemSettings> {
 public:
  explicit Plugin(PluginConfig config) : config_(std::move(config)) {}

  BaseFace* QueryFace(const wchar_t* interfaceId) override {
    return Answer(interfaceId, L"IID_Gui::SystemSettings");
  }

  // Makes one handle per title, in order. For pages "A,B" the log reads GetPages answer="A B", and
  // for no pages it reads answer="".
  Gui::PageHandles GetPages() override {
    if (config_.failGetPages) {
      Log("call " + config_.name + ".GetPages error");
      throw Error(0x80004005u, infzr2::FromUtf8(config_.name) + L" cannot give its pages");
    }
    Gui::PageHandles pages;
    std::string titles;
    for (const std::string& title : config_.pages) {
      win32::PROPSHEETPAGE record;
      record.dwFlags = win32::PSP_USECALLBACK | win32::PSP_USETITLE | win32::PSP_DLGINDIRECT;
      record.pszTitle = title;
      record.pResource = PageTemplate(title);
      record.pfnCallback = &ReleasePage;
      record.pfnDlgProc = PageProc(config_, title);
      pages.push_back(win32::CreatePropertySheetPage(record));
      titles += (titles.empty() ? "" : " ") + title;
    }
    Log("call " + config_.name + ".GetPages answer=\"" + titles + "\"");
    return pages;
  }
  void Reserved() override {}
  bool IsAvailable() override {
    Log("call " + config_.name + ".IsAvailable answer=" + (config_.available ? "1" : "0"));
    return config_.available;
  }
  std::uint32_t GetOrder() override {
    Log("call " + config_.name + ".GetOrder answer=" + std::to_string(config_.order));
    return config_.order;
  }
  // The log records the sheetResult it was given. The return value comes from the "reboot" key.
  bool OnSheetClosed(int sheetResult) override {
    if (config_.failClosed) {
      Log("call " + config_.name + ".OnSheetClosed " + std::to_string(sheetResult) + " error");
      throw Error(0x80004005u, infzr2::FromUtf8(config_.name) + L" cannot take the sheet's result");
    }
    Log("call " + config_.name + ".OnSheetClosed " + std::to_string(sheetResult) +
        " answer=" + (config_.reboot ? "1" : "0"));
    return config_.reboot;
  }

 private:
  // The destructor is private, so Release is the only way to end a Plugin. The log line marks when
  // its last reference went.
  ~Plugin() override { Log("plugin " + config_.name + " destroyed"); }
  PluginConfig config_;
};

class Factory final : public Counted<Object::StaticFactory> {
 public:
  BaseFace* QueryFace(const wchar_t* interfaceId) override {
    if (interfaceId != nullptr && std::wcscmp(interfaceId, L"IID_Object::StaticFactory") == 0) {
      return AddRef() ? this : nullptr;
    }
    return Answer(interfaceId, L"IID_Object::Factory");
  }

  void CreateWithInterface(const wchar_t* classId, const wchar_t* interfaceId,
                           FacePtr<BaseFace>* out) override {
    FacePtr<BaseFace> instance;
    CreateInstance(classId, &instance);
    if (instance) *out = FacePtr<BaseFace>(instance->QueryFace(interfaceId));
  }

  // Uses the first config whose class id matches. An unknown id, or create=fail, leaves out
  // untouched, and the failure is only logged.
  void CreateInstance(const wchar_t* classId, FacePtr<BaseFace>* out) override {
    std::lock_guard lock(configMutex);
    for (const PluginConfig& config : plugins) {
      if (ClassIdOf(config.name) != classId) continue;
      if (config.failCreate) {
        Log("create " + config.name + " error");
        return;
      }
      *out = FacePtr<BaseFace>(new Plugin(config));
      return;
    }
  }

  void EnumClasses(std::vector<Object::ClassRecord>* out) override {
    std::lock_guard lock(configMutex);
    for (const PluginConfig& config : plugins) {
      out->push_back({ClassIdOf(config.name), {L"IID_Gui::SystemSettings", L"IID_BaseFace"}});
    }
  }
};

// The module's one factory, made when the module loads and held by this list item.
Module::ListItemType factoryItem{nullptr, FacePtr<Object::Factory>(new Factory)};

// Only exactly "0" or "1" counts as a flag. Anything else leaves *out as it was and returns false.
bool ParseFlag(const std::string& value, bool* out) {
  if (value != "0" && value != "1") return false;
  *out = value == "1";
  return true;
}

}  // namespace

// Index 0 gives the factory's item, and every other index gives null, which ends the list.
SAMPLE_EXPORT void* Module_GetStaticList_2_zr2(int index) {
  return index == 0 ? &factoryItem : nullptr;
}
SAMPLE_EXPORT int Module_IsUnlocked_2_zr2(unsigned) { return 0; }
SAMPLE_EXPORT const win32::VersionStringEntry VS_VERSION_INFO[] = {
    {"FileDescription", "Sample settings plug-ins"},
    {"InfraClassFactory", "1"},
    {nullptr, nullptr}};

SAMPLE_EXPORT void SamplePlugins_SetLog(void (*log)(const char* line)) { logLine = log; }

// A name seen for the first time is appended, so discovery order is the order of first mention.
// The plug-in is defined even when the key turns out invalid.
SAMPLE_EXPORT bool SamplePlugins_Set(const char* plugin, const char* key, const char* value) {
  std::lock_guard lock(configMutex);
  PluginConfig* config = nullptr;
  for (PluginConfig& existing : plugins) {
    if (existing.name == plugin) config = &existing;
  }
  if (config == nullptr) {
    config = &plugins.emplace_back();
    config->name = plugin;
  }
  if (key == nullptr) return true;
  std::string k = key, v = value != nullptr ? value : "";
  if (k == "order") {
    char* end = nullptr;
    // Base 0 reads "0x10" as 16 and "010" as 8. An empty value, trailing text such as "5x", a
    // leading minus or anything above 0xFFFFFFFF returns false and keeps the old order.
    unsigned long long order = std::strtoull(v.c_str(), &end, 0);
    if (v.empty() || *end != '\0' || v[0] == '-' || order > 0xFFFFFFFFull) return false;
    config->order = static_cast<std::uint32_t>(order);
    return true;
  }
  if (k == "available") return ParseFlag(v, &config->available);
  if (k == "reboot") return ParseFlag(v, &config->reboot);
  // The two keys share one parse: "fail" sets the matching flag, "ok" clears it, and any other
  // value returns false.
  if (k == "getpages" || k == "create") {
    if (v != "ok" && v != "fail") return false;
    (k == "getpages" ? config->failGetPages : config->failCreate) = v == "fail";
    return true;
  }
  if (k == "killbox") {
    config->killBox = v;
    return true;
  }
  if (k == "applyfail") return ParseFlag(v, &config->failApply);
  if (k == "closed") {
    if (v != "ok" && v != "fail") return false;
    config->failClosed = v == "fail";
    return true;
  }
  // The new list replaces the old one. "A,,B," gives the pages A and B, since empty titles are
  // dropped, and an empty value leaves no pages.
  if (k == "pages") {
    config->pages.clear();
    std::istringstream titles(v);
    for (std::string title; std::getline(titles, title, ',');) {
      if (!title.empty()) config->pages.push_back(title);
    }
    return true;
  }
  // An unknown key returns false, but the plug-in it names has still been defined above.
  return false;
}
