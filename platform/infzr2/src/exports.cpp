// The entries modules bind late, and the framework state they share with the host's calls.
#include "infzr2/exports.h"

#include <atomic>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <set>

#include "blockers.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "modules.h"
#include "properties.h"
#include "services.h"
#include "system_error.h"
#include "threads.h"
#include "win32/kernel.h"

// C linkage and default visibility let modules find these entries by name at run time.
#define INFZR2_EXPORT extern "C" __attribute__((visibility("default")))

namespace infzr2 {
namespace {

// Kept as int so that -1 can mean no language set; a set value always fits in 16 bits.
std::atomic<int> uiLanguage{-1};  // -1: the user's default language
std::mutex runningMutex;
// Handles given out by Object_SystemMain_2_zr2 with state 1 and not yet ended with state 2; its
// size is the running module count.
std::set<std::uintptr_t> running;
// Incremented before use, so the first handle is 1 and none is 0, which would read as a null
// pointer.
std::uintptr_t nextHandle = 0;

// Framework classes, asked before the modules' factories.
FacePtr<BaseFace> CreateBuiltIn(const wchar_t* classId) {
  struct Entry {
    const wchar_t* classId;
    FacePtr<BaseFace> (*create)();
  };
  // Matched by exact string comparison in order; the two event blockers differ only in whether the
  // event resets itself.
  static constexpr Entry kClasses[] = {
      {L"CID_Object::Manager", &detail::CreateManager},
      {L"CID_Mt::CurrentThreadImpl", &detail::CreateCurrentThreadService},
      {L"CID_Mt::MultiBlocker", &detail::CreateMultiBlocker},
      {L"CID_Mt::AutoEventBasedBlocker", [] { return detail::CreateEventBlocker(true); }},
      {L"CID_Mt::ManualEventBasedBlocker", [] { return detail::CreateEventBlocker(false); }},
      {L"CID_Win32::SessionChangeBlocker", &detail::CreateSessionChangeBlocker},
      {L"CID_Gui::CommonDialogs", &detail::CreateCommonDialogs},
      {L"CID_Gui::MessageQueue", &detail::CreateMessageQueue},
  };
  for (const Entry& entry : kClasses) {
    if (std::wcscmp(entry.classId, classId) == 0) return entry.create();
  }
  // An empty pointer tells the caller to try a remote client and then the modules.
  return {};
}

}  // namespace

void SetUiLanguage(std::uint16_t language) { uiLanguage.store(language); }

std::uint16_t GetUiLanguage() {
  int language = uiLanguage.load();
  return language < 0 ? win32::GetUserDefaultUILanguage() : static_cast<std::uint16_t>(language);
}

void TriggerSessionChange() { detail::SignalSessionChange(); }

int RunningModuleCount() {
  std::lock_guard lock(runningMutex);
  return static_cast<int>(running.size());
}

int WaitingThreadCount() { return detail::WaitingThreadCount(); }

}  // namespace infzr2

INFZR2_EXPORT void InfraInitialize_2_zr2() {}

// State 1 starts a run and returns a new handle; state 2 ends the run of `handle`; any other
// state, or an unknown handle, changes nothing and returns null.
INFZR2_EXPORT void* Object_SystemMain_2_zr2(int state, void* handle) {
  std::lock_guard lock(infzr2::runningMutex);
  if (state == 1) {
    std::uintptr_t id = ++infzr2::nextHandle;
    infzr2::running.insert(id);
    return reinterpret_cast<void*>(id);
  }
  if (state == 2) infzr2::running.erase(reinterpret_cast<std::uintptr_t>(handle));
  return nullptr;
}

INFZR2_EXPORT unsigned Nls_InfraGetLangId_2_zr2() { return infzr2::GetUiLanguage(); }

// FNV-1a over the code points.
INFZR2_EXPORT std::uint32_t GetSimpleStringHash_2_zr2(const wchar_t* text) {
  // FNV-1a offset basis with the 32-bit FNV prime below; a null or empty text hashes to
  // 2166136261.
  std::uint32_t hash = 2166136261u;
  for (; text != nullptr && *text != L'\0'; ++text) {
    hash = (hash ^ static_cast<std::uint32_t>(*text)) * 16777619u;
  }
  return hash;
}

INFZR2_EXPORT BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId,
                                                  const wchar_t* interfaceId) {
  if (classId == nullptr) throw InternalError(L"CreateObject without a class id", L"infzr2", {});
  FacePtr<BaseFace> object = infzr2::CreateBuiltIn(classId);
  // Built-in classes come first, then a remote client; the modules are asked only when both give
  // nothing.
  if (!object) object = infzr2::detail::CreateRemoteClient(classId, interfaceId);
  if (object) {
    // The caller gets the reference QueryFace adds; when the interface is missing it falls through
    // to the error below, not to the modules.
    BaseFace* face = object->QueryFace(interfaceId);
    if (face != nullptr) return face;
  } else {
    object = infzr2::detail::CreateFromModules(classId, interfaceId);
    // A module's object is taken as already made for the asked interface and handed over with the
    // creator's reference.
    if (object) return object.detach();
  }
  throw Error(0x80040154u, L"class '" + BaseString(classId) + L"' with interface '" +
                               BaseString(interfaceId != nullptr ? interfaceId : L"") +
                               L"' is not registered");
}

INFZR2_EXPORT PersistentProperties* PersistentProperties_Open_2_zr2(const wchar_t* path,
                                                                    bool perUser) {
  // A null path is treated as the empty path; the caller takes over the returned reference.
  return infzr2::detail::OpenProperties(path != nullptr ? path : L"", perUser).detach();
}

INFZR2_EXPORT int WcsTraits_SystemError_2_zr2(wchar_t* buffer, std::uint32_t bytes,
                                              std::uint32_t code) {
  // Returns -1, with an emptied buffer when there is room, if the code has no text; 0 if the
  // buffer is missing or too small; otherwise the length in characters without the NUL. `bytes`
  // counts bytes: with 4-byte wchar_t a 10-character text needs 44.
  std::wstring text = infzr2::detail::SystemErrorText(code);
  if (text.empty()) {
    if (buffer != nullptr && bytes >= sizeof(wchar_t)) buffer[0] = L'\0';
    return -1;
  }
  if (buffer == nullptr || (text.size() + 1) * sizeof(wchar_t) > bytes) return 0;
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}
