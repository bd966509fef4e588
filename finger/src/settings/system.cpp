/*
 * Builds the settings sheet's pages from every class that the object manager reports as
 * implementing the settings plug-in interface. IsAvailable creates plug-ins only to ask them and
 * drops them again. GetPages refills plugins_ and collects the pages of the plug-ins it keeps.
 * Show races a SettingsBlocker against a session-change blocker inside one multi-blocker, and a
 * ForgetPlugins guard empties plugins_ when Show returns. plugins_ is filled only by GetPages, so
 * TellPluginsSheetClosed reaches plug-ins only between a GetPages call and the end of the Show
 * that follows it.
 */
#include "settings/system.h"

#include "infzr2/error.h"
#include "infzr2/object.h"
#include "module/infra.h"
#include "settings/policy.h"
#include "settings/settings_blocker.h"

namespace Gui::Settings {
namespace {

// Each call makes a new manager and runs a new search, so IsAvailable and GetPages can see
// different lists.
std::vector<BaseString> PluginClasses() {
  auto manager =
      finger::infra::CreateObject<Object::Manager>(L"CID_Object::Manager", L"IID_Object::Manager");
  std::vector<BaseString> classIds;
  manager->FindImplementers(&classIds, L"", L"IID_Gui::SystemSettings");
  return classIds;
}

// Makes a new instance on every call; two calls for one class id give two plug-in objects.
FacePtr<SystemSettings> CreatePlugin(const BaseString& classId) {
  return finger::infra::CreateObject<SystemSettings>(classId.c_str(), L"IID_Gui::SystemSettings");
}

// Empties the plug-in map when a settings run is over, however it ended.
class ForgetPlugins {
 public:
  // Holds only a reference, so the map must outlive the guard; in Show the map is a member of the
  // System object and the guard is a local.
  explicit ForgetPlugins(std::multimap<std::uint32_t, FacePtr<SystemSettings>, std::greater<>>& map)
      : map_(map) {}
  // Runs on normal return and during stack unwinding alike, so plug-ins from one run are not kept
  // alive until the next GetPages.
  ~ForgetPlugins() { map_.clear(); }
  ForgetPlugins(const ForgetPlugins&) = delete;
  ForgetPlugins& operator=(const ForgetPlugins&) = delete;

 private:
  std::multimap<std::uint32_t, FacePtr<SystemSettings>, std::greater<>>& map_;
};

}  // namespace

std::span<finger::FaceEntry<System>> System::Faces() {
  static finger::FaceEntry<System> faces[] = {
      {L"IID_Gui::PropertySheetExtension", &finger::AsFace<System, PropertySheetExtension>},
      {L"IID_BaseFace", &finger::AsFace<System, PropertySheetExtension>},
  };
  return faces;
}

// A policy value of 0 hides the sheet, and an unset policy counts as 1; with no plug-in classes
// found, or none available, the answer is false.
bool System::IsAvailable() {
  if (GetPolicyNumber(L"showsystemsettings", 1) == 0) return false;
  for (const BaseString& classId : PluginClasses()) {
    if (CreatePlugin(classId)->IsAvailable()) return true;
  }
  return false;
}

PageHandles System::GetPages() {
  // Without this, a second GetPages would add every plug-in a second time.
  plugins_.clear();
  for (const BaseString& classId : PluginClasses()) {
    FacePtr<SystemSettings> plugin = CreatePlugin(classId);
    if (plugin->IsAvailable()) {
      std::uint32_t order = plugin->GetOrder();
      // greater<> puts order 20 before order 10; two plug-ins with order 5 stay in discovery
      // order, because emplace places equal keys after the ones already there.
      plugins_.emplace(order, std::move(plugin));
    }
  }
  PageHandles pages;
  for (auto& [order, plugin] : plugins_) {
    // Only Error is caught, so other exceptions leave GetPages; a plug-in whose pages fail stays
    // in plugins_ and is still told how the sheet closed.
    try {
      PageHandles own = plugin->GetPages();
      pages.insert(pages.end(), own.begin(), own.end());
    } catch (const Error&) {
      // A plug-in that cannot give its pages is left out of the sheet.
    }
  }
  return pages;
}

void System::Show(std::uint32_t parentWindow) {
  if (!IsAvailable()) return;
  // Declared before the blockers, so it is destroyed after them, and plugins_ is cleared only once
  // all three blocker pointers have been released.
  ForgetPlugins forget(plugins_);
  FacePtr<SettingsBlocker> settingsBlocker(SettingsBlocker::New(parentWindow, this));
  auto sessionBlocker = finger::infra::CreateObject<Win32::SessionChangeBlocker>(
      L"CID_Win32::SessionChangeBlocker", L"IID_Win32::SessionChangeBlocker");
  auto multiBlocker = finger::infra::CreateObject<Mt::MultiBlocker>(L"CID_Mt::MultiBlocker",
                                                                    L"IID_Mt::MultiBlocker");
  multiBlocker->Add(settingsBlocker.get());
  multiBlocker->Add(sessionBlocker.get());
  multiBlocker->Run();
  std::vector<FacePtr<Mt::Blocker>> finished;
  multiBlocker->GetFinished(&finished);
}

System::SheetClosedAnswers System::TellPluginsSheetClosed(int sheetResult) {
  SheetClosedAnswers answers;
  for (auto& [order, plugin] : plugins_) {
    try {
      if (plugin->OnSheetClosed(sheetResult)) answers.reboot = true;
    } catch (const Error& error) {
      // An empty error marks "nothing stored yet". Example: A throws, B asks for a reboot, C
      // throws; the answer is reboot true with A's error.
      if (!answers.firstError.HasLayers()) answers.firstError = error;
    }
  }
  return answers;
}

}  // namespace Gui::Settings
