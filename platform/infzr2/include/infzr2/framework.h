#pragma once
// The framework as its host process drives it: loading modules, polling them for unloading,
// the suite's UI language, session changes and weak references.
#include <cstdint>
#include <functional>
#include <string>

#include "infzr2/base.h"

namespace infzr2 {

// Loads a module that carries the class-factory marker, starts it through static list 1 and
// offers its factories from static list 0. False with the reason in `error` otherwise.
bool LoadModule(const std::string& path, std::string* error);
// Unloads every module that answers its unload query for `idleMilliseconds`; answers how many.
int UnloadIdleModules(std::uint32_t idleMilliseconds);
std::size_t LoadedModuleCount();
// Modules that have called Object::SystemMain with state 1 and not yet with state 2.
int RunningModuleCount();

void SetUiLanguage(std::uint16_t language);
std::uint16_t GetUiLanguage();

// The help viewer of the process that created this one, reached through the remote client of
// "CID_Gui::ShowHelp" over the back protocol. Without one, creating that client fails.
using HelpViewer = std::function<void(const BaseString& book, const BaseString& topic)>;
void SetBackChannelHelpViewer(HelpViewer viewer);

// Who shows the message boxes of "CID_Gui::CommonDialogs" and answers them. Without one, a box
// cannot be shown and MessageBox raises an Error.
using MessageBoxService = std::function<int(std::uint32_t parentWindow, const BaseString& text,
                                            const BaseString& caption, std::uint32_t flags)>;
void SetMessageBoxService(MessageBoxService service);

// Finishes every session-change blocker that is running now, and returns once each has been
// passed on: its multi-blocker has interrupted the other members (their interrupters have run).
void TriggerSessionChange();

// A weak reference to a face: Lock answers a counted reference while the object lives.
class WeakPtr {
 public:
  explicit WeakPtr(BaseFace* target);
  ~WeakPtr();
  WeakPtr(const WeakPtr&) = delete;
  WeakPtr& operator=(const WeakPtr&) = delete;

  FacePtr<BaseFace> Lock();

 private:
  class Link;
  Link* link_;
};

}  // namespace infzr2
