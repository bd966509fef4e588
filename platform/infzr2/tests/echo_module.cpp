// A module of the framework with one remote interface, as the modules of the suite have theirs:
// a class, the proxy that stands for it in another process and the stub that serves it.
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <utility>

#include "echo.h"
#include "infzr2/error.h"
#include "infzr2/exports.h"
#include "infzr2/gui.h"
#include "infzr2/mt.h"
#include "infzr2/object.h"
#include "infzr2/remote.h"
#include "win32/version.h"

// Gives the entry points default visibility, so the loader can find them by name in the shared
// module.
#define ECHO_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);

namespace {

// These are read through the exported count functions; liveObjects also decides
// Module_IsUnlocked_2_zr2.
std::atomic<int> threadEnds{0};
std::atomic<int> liveObjects{0};

// A null id never matches.
bool Is(const wchar_t* id, const wchar_t* wanted) {
  return id != nullptr && std::wcscmp(id, wanted) == 0;
}

template <class T>
FacePtr<T> Create(const wchar_t* classId, const wchar_t* interfaceId) {
  // The FacePtr takes over the reference that the creation call returns.
  return FacePtr<T>(static_cast<T*>(Object_CreateObject_2_zr2(classId, interfaceId)));
}

// A counted object answering one interface id besides "IID_BaseFace".
template <class Interface>
class Counted : public Interface {
 public:
  Counted() { ++liveObjects; }
  // The compare-and-swap loop never brings back an object whose count has reached zero, so
  // QueryFace fails once the object is dying.
  bool AddRef() override {
    int count = count_.load();
    do {
      if (count == 0) return false;
    } while (!count_.compare_exchange_weak(count, count + 1));
    return true;
  }
  BaseFace* QueryFace(const wchar_t* interfaceId) override {
    // A null id answers the object itself, like "IID_BaseFace".
    if (interfaceId != nullptr && !Is(interfaceId, L"IID_BaseFace") && !Is(interfaceId, Id()))
      return nullptr;
    return AddRef() ? this : nullptr;
  }
  std::uint64_t GetIdentity() override { return reinterpret_cast<std::uintptr_t>(this); }
  void AttachWeakReference(WeakReference*) override {}
  void Release() override {
    // fetch_sub returns the previous count, so 1 means this was the last reference.
    if (count_.fetch_sub(1) == 1) delete this;
  }
  void DetachWeakReference(WeakReference*) override {}

 protected:
  virtual ~Counted() { --liveObjects; }
  virtual const wchar_t* Id() const = 0;

 private:
  // Starts at 1 for the creator's reference.
  std::atomic<int> count_{1};
};

class EndListener final : public Counted<Mt::CurrentThread::Notification> {
 public:
  void OnThreadEnd() override { ++threadEnds; }

 private:
  const wchar_t* Id() const override { return L"IID_Mt::CurrentThread::Notification"; }
};

class EchoObject final : public Counted<Test::Echo> {
 public:
  std::uint32_t Add(std::uint32_t a, std::uint32_t b) override { return a + b; }
  void Raise() override {
    Error error(0x80070005, L"access denied by the test", true);
    error.AddInternalErrorLayerV(L"echo-raise(%s)", 0xE7210001, L"echo", {L"2"});
    throw error;
  }
  // _exit skips destructors and atexit handlers, so nothing of the module runs after this call.
  void Exit() override { ::_exit(3); }
  void WaitForInterruption() override {
    // Nothing here sets this event, so the call ends only if the wait is ended some other way,
    // such as by an interruption.
    auto never = Create<Mt::EventBasedBlocker>(L"CID_Mt::ManualEventBasedBlocker",
                                               L"IID_Mt::EventBasedBlocker");
    never->Wait();
  }
  void ListenForThreadEnd() override {
    auto service =
        Create<Mt::CurrentThreadService>(L"CID_Mt::CurrentThreadImpl", L"IID_Mt::CurrentThread");
    // The property lives on the thread that runs the call. When a framework thread ends,
    // EndFrameworkThread finds the Notification interface on it and calls OnThreadEnd, which
    // counts the end.
    service->SetProperty(L"TID_Echo::EndListener", FacePtr<BaseFace>(new EndListener));
  }

 private:
  const wchar_t* Id() const override { return L"IID_Test::Echo"; }
};

// A settings object that is always available and shows nothing: the cheapest target of the
// settings object's remote calls, served through the stub of the module that has it.
class Available final : public Counted<Gui::PropertySheetExtension> {
 public:
  Gui::PageHandles GetPages() override { return {}; }
  void Show(std::uint32_t) override {}
  bool IsAvailable() override { return true; }

 private:
  const wchar_t* Id() const override { return L"IID_Gui::PropertySheetExtension"; }
};

std::uint32_t Read32(const Binary& buffer, std::size_t at) {
  // For the kAdd request, the second value at 4 needs eight bytes; a shorter buffer raises Error
  // instead of being read past its end.
  if (buffer.size() < at + 4) throw Error(0x800706F8, L"echo buffer too short");
  std::uint32_t value = 0;
  std::memcpy(&value, buffer.data() + at, 4);
  return value;
}

// Each value takes four bytes in host byte order, so {2, 3} gives eight bytes.
Binary Write32(std::initializer_list<std::uint32_t> values) {
  Binary buffer;
  for (std::uint32_t value : values) {
    const std::size_t at = buffer.size();
    buffer.resize(at + 4);
    std::memcpy(buffer.data() + at, &value, 4);
  }
  return buffer;
}

class EchoStub final : public Counted<Object::Remote::Stub> {
 public:
  // The target is assumed to be a Test::Echo.
  void SetTarget(BaseFace* target) override { target_ = static_cast<Test::Echo*>(target); }
  // kAdd reads two 32-bit values at 0 and 4 and replies with one. The other methods leave the
  // reply untouched, and unknown method numbers are ignored.
  void Dispatch(std::uint32_t method, const Binary& request, Binary* reply) override {
    switch (method) {
      case Test::kAdd:
        *reply = Write32({target_->Add(Read32(request, 0), Read32(request, 4))});
        break;
      case Test::kRaise:
        target_->Raise();
        break;
      case Test::kExit:
        target_->Exit();
        break;
      case Test::kWaitForInterruption:
        target_->WaitForInterruption();
        break;
      case Test::kListenForThreadEnd:
        target_->ListenForThreadEnd();
        break;
      default:
        break;
    }
  }

 private:
  const wchar_t* Id() const override { return L"IID_Object::Remote::Stub"; }
  Test::Echo* target_ = nullptr;
};

// Keeps its creator's reference apart from the local ones, and tells the channel when the last
// local one is gone, as the suite's proxies do.
class EchoProxy final : public Test::Echo, public Object::Remote::Proxy {
 public:
  EchoProxy() { ++liveObjects; }

  // Once dying_ is set, no reference can be taken again.
  bool AddRef() override {
    std::lock_guard lock(mutex_);
    if (dying_) return false;
    ++count_;
    ++local_;
    return true;
  }
  void Release() override {
    bool dies = false;
    bool lastLocal = false;
    FacePtr<BaseFace> channel;
    Object::Remote::CallTarget* target = nullptr;
    {
      std::lock_guard lock(mutex_);
      // Trace: a new proxy has count_ 1 and local_ 0. AddRef makes them 2 and 1. Release makes
      // them 1 and 0, so lastLocal is true and the target gets RemoteRefs(1). A further Release
      // brings count_ to 0 and deletes the proxy.
      if (local_ > 0) --local_;
      dies = --count_ == 0;
      dying_ = dies;
      lastLocal = !dies && local_ == 0;
      // The copy keeps the channel alive while RemoteRefs runs after the lock is released.
      channel = channel_;
      target = target_;
    }
    if (lastLocal && target != nullptr) target->RemoteRefs(1);
    if (dies) delete this;
  }
  BaseFace* QueryFace(const wchar_t* interfaceId) override {
    // A null id and the Echo id are answered locally. Any other id except the Proxy one is asked
    // of the remote target, and the answer is null when the proxy is not attached.
    if (interfaceId == nullptr || Is(interfaceId, L"IID_Test::Echo")) {
      return AddRef() ? static_cast<Test::Echo*>(this) : nullptr;
    }
    if (Is(interfaceId, L"IID_Object::Remote::Proxy"))
      return AddRef() ? static_cast<Proxy*>(this) : nullptr;
    Object::Remote::CallTarget* target = nullptr;
    FacePtr<BaseFace> channel;
    {
      std::lock_guard lock(mutex_);
      target = target_;
      channel = channel_;
    }
    return target != nullptr ? target->QueryRemote(interfaceId) : nullptr;
  }
  std::uint64_t GetIdentity() override {
    // The same pointer that QueryFace hands out for the Echo id, so both give one identity.
    return reinterpret_cast<std::uintptr_t>(static_cast<Test::Echo*>(this));
  }
  void AttachWeakReference(WeakReference*) override {}
  void DetachWeakReference(WeakReference*) override {}

  void Attach(BaseFace* channel, Object::Remote::CallTarget* target) override {
    // The previous channel ends up in `counted`. The lock_guard is declared later, so it is
    // destroyed first, and the old channel is released only after the mutex is free.
    if (channel != nullptr) channel->AddRef();
    FacePtr<BaseFace> counted(channel);
    std::lock_guard lock(mutex_);
    std::swap(channel_, counted);
    target_ = target;
  }
  FacePtr<BaseFace> GetChannel() override {
    std::lock_guard lock(mutex_);
    return channel_;
  }

  std::uint32_t Add(std::uint32_t a, std::uint32_t b) override {
    // The request is a and b as two 32-bit values; the sum is read from offset 0 of the reply.
    Binary reply = Call(Test::kAdd, Write32({a, b}));
    return Read32(reply, 0);
  }
  void Raise() override { Call(Test::kRaise, {}); }
  void Exit() override { Call(Test::kExit, {}); }
  void WaitForInterruption() override { Call(Test::kWaitForInterruption, {}); }
  void ListenForThreadEnd() override { Call(Test::kListenForThreadEnd, {}); }

 private:
  ~EchoProxy() { --liveObjects; }

  // The copies are taken under the lock. The channel copy keeps the channel alive for the whole
  // call, which runs without the lock.
  Binary Call(std::uint32_t method, const Binary& request) {
    FacePtr<BaseFace> channel;
    Object::Remote::CallTarget* target = nullptr;
    {
      std::lock_guard lock(mutex_);
      channel = channel_;
      target = target_;
    }
    if (target == nullptr) throw Error(0x8000FFFF, L"echo proxy without a channel");
    Binary reply;
    target->Call(method, request, &reply);
    return reply;
  }

  std::mutex mutex_;
  int count_ = 1;  // the creator's reference, which is not a local one
  // References taken through AddRef, as opposed to the creator's reference.
  int local_ = 0;
  bool dying_ = false;
  FacePtr<BaseFace> channel_;
  Object::Remote::CallTarget* target_ = nullptr;
};

class Factory final : public Object::Factory {
 public:
  // The factory is a static object, so it keeps no count and is never deleted.
  bool AddRef() override { return true; }
  BaseFace* QueryFace(const wchar_t*) override { return this; }
  std::uint64_t GetIdentity() override { return reinterpret_cast<std::uintptr_t>(this); }
  void AttachWeakReference(WeakReference*) override {}
  void Release() override {}
  void DetachWeakReference(WeakReference*) override {}

  void CreateWithInterface(const wchar_t* classId, const wchar_t* interfaceId,
                           FacePtr<BaseFace>* out) override {
    FacePtr<BaseFace> instance;
    CreateInstance(classId, &instance);
    // QueryFace takes its own reference; the instance's first reference is dropped at scope end,
    // so an interface the object lacks leaves nothing alive.
    if (instance) *out = FacePtr<BaseFace>(instance->QueryFace(interfaceId));
  }
  // An unknown class id leaves `*out` untouched.
  void CreateInstance(const wchar_t* classId, FacePtr<BaseFace>* out) override {
    if (Is(classId, L"CID_Test::Echo"))
      *out = FacePtr<BaseFace>(static_cast<Test::Echo*>(new EchoObject));
    if (Is(classId, L"CID_Test::Available")) {
      *out = FacePtr<BaseFace>(static_cast<Gui::PropertySheetExtension*>(new Available));
    }
    if (Is(classId, L"Object::Remote::STUB|IID_Test::Echo")) {
      *out = FacePtr<BaseFace>(static_cast<Object::Remote::Stub*>(new EchoStub));
    }
    if (Is(classId, L"Object::Remote::PROXY|IID_Test::Echo")) {
      *out = FacePtr<BaseFace>(static_cast<Test::Echo*>(new EchoProxy));
    }
  }
  void EnumClasses(std::vector<Object::ClassRecord>* out) override {
    // Only the two classes are listed; the stub and the proxy are created but not enumerated.
    out->push_back({L"CID_Test::Echo", {L"IID_Test::Echo", L"IID_BaseFace"}});
    out->push_back({L"CID_Test::Available", {L"IID_Gui::PropertySheetExtension", L"IID_BaseFace"}});
  }
};

Factory factory;
Module::ListItemType factoryItem{nullptr, FacePtr<Object::Factory>(&factory)};

}  // namespace

ECHO_EXPORT void* Module_GetStaticList_2_zr2(int index) {
  // Index 0 is the single factory entry; every other index ends the list.
  return index == 0 ? &factoryItem : nullptr;
}
// The module counts as unlocked only while none of its objects, proxies included, is alive; the
// argument is ignored.
ECHO_EXPORT int Module_IsUnlocked_2_zr2(unsigned) { return liveObjects.load() == 0 ? 1 : 0; }
// The null pair ends the table.
ECHO_EXPORT const win32::VersionStringEntry VS_VERSION_INFO[] = {
    {"FileDescription", "echo test module"}, {"InfraClassFactory", "1"}, {nullptr, nullptr}};
ECHO_EXPORT int EchoModule_ThreadEnds() { return threadEnds.load(); }
ECHO_EXPORT int EchoModule_LiveObjects() { return liveObjects.load(); }
