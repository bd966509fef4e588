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
// Threads asleep in a framework wait (a blocker, a call waiting for its turn, a session-change
// announcement) right now: what a test gates on before it acts on a waiting thread.
int WaitingThreadCount();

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

// The host's idle hook. The message-queue wait ("CID_Gui::MessageQueue" run as a blocker) on the
// thread that set the hook calls it whenever no window message is waiting, before it sleeps: a
// host that reads a script or runs its own event loop keeps going while a module waits in its
// message loop. The hook answers true to have another turn soon (the wait then sleeps at most
// 10 ms before calling it again), false to sleep until a message arrives or the thread is
// interrupted. Other threads' waits never call it. An empty hook removes it.
using IdleHook = std::function<bool()>;
void SetIdleHook(IdleHook hook);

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
