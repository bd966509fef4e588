/*
 * Implements the proxy's reference word, which counts in fours with 1 meaning dying, and a
 * separate count of local references, both under one mutex that also guards the weak chain, the
 * channel and the target. Release and QueryFace copy the target with a counted channel inside the
 * mutex and call the other process only after leaving it. Call throws when no target is attached.
 */
#include "remote/property_sheet_extension_proxy.h"

#include <cwchar>

#include "module/module_lock.h"
#include "remote/wire.h"

namespace Gui {
namespace {

bool Is(const wchar_t* id, const wchar_t* wanted) { return std::wcscmp(id, wanted) == 0; }

}  // namespace

PropertySheetExtensionProxyImpl* PropertySheetExtensionProxyImpl::New() {
  auto* proxy = new PropertySheetExtensionProxyImpl();
  // Setting the word directly, rather than through AddRef, keeps localCount_ at 0 for the
  // creator's reference.
  proxy->word_ = 4;  // the creator's reference; references handed out later are the local ones
  finger::ModuleLocker::Lock();
  return proxy;
}

bool PropertySheetExtensionProxyImpl::AddRef() {
  std::lock_guard lock(section_);
  const bool alive = (word_ & 3) == 0;
  word_ += 4;
  ++localCount_;
  return alive;
}

void PropertySheetExtensionProxyImpl::Release() {
  bool dies = false;
  bool lastLocal = false;
  FacePtr<BaseFace> channel;
  Object::Remote::CallTarget* target = nullptr;
  {
    std::lock_guard lock(section_);
    if (localCount_ > 0) --localCount_;
    // At 4 only one reference is left, and the word goes to 1, so a racing AddRef reports the
    // object dead.
    if (word_ == 4) {
      word_ = 1;
      dies = true;
    } else {
      word_ -= 4;
      // When the local references reach 0 while others remain, the remote side gets RemoteRefs(1).
      // For example, word 8 with one local reference released leaves word 4 and localCount_ 0.
      lastLocal = localCount_ == 0;
      target = TargetForCall(&channel);
    }
  }
  // The remote side is told outside the section: a call to another process must not hold it.
  if (lastLocal && target != nullptr) {
    try {
      target->RemoteRefs(1);
    } catch (const Error&) {
      // A channel that is gone has nothing left to release.
    }
  }
  if (!dies) return;
  WeakReference* chain = nullptr;
  {
    std::lock_guard lock(section_);
    // The chain is taken under the mutex but each reference is told outside it; the next pointer
    // is read first because a reference may go away once told.
    chain = std::exchange(chain_, nullptr);
  }
  while (chain != nullptr) {
    WeakReference* next = chain->nextInChain;
    chain->AttachObject(nullptr);
    chain = next;
  }
  delete this;
  // The module lock taken in New is released last, after the delete.
  finger::ModuleLocker::Unlock();
}

BaseFace* PropertySheetExtensionProxyImpl::QueryFace(const wchar_t* interfaceId) {
  FacePtr<BaseFace> channel;
  Object::Remote::CallTarget* target = nullptr;
  bool noLocalReference = false;
  {
    std::lock_guard lock(section_);
    target = TargetForCall(&channel);
    noLocalReference = localCount_ == 0;
  }
  if (interfaceId == nullptr) {
    // A null id with no local reference first asks the remote side through RemoteRefs(0). A false
    // answer yields nullptr, while an error counts as still held.
    if (target != nullptr && noLocalReference) {
      bool held = true;
      try {
        held = target->RemoteRefs(0);
      } catch (const Error&) {
        held = true;
      }
      if (!held) return nullptr;
    }
    return AddRef() ? Self() : nullptr;
  }
  if (Is(interfaceId, L"IID_Gui::PropertySheetExtension")) {
    return AddRef() ? static_cast<PropertySheetExtension*>(this) : nullptr;
  }
  if (Is(interfaceId, L"IID_Object::Remote::Proxy")) {
    return AddRef() ? static_cast<Object::Remote::Proxy*>(this) : nullptr;
  }
  // An unconnected proxy answers IID_BaseFace itself; a connected one forwards every id not
  // matched above to the remote side.
  if (target == nullptr) {
    if (Is(interfaceId, L"IID_BaseFace")) return AddRef() ? Self() : nullptr;
    return nullptr;
  }
  return target->QueryRemote(interfaceId);
}

std::uint64_t PropertySheetExtensionProxyImpl::GetIdentity() {
  return reinterpret_cast<std::uintptr_t>(Self());
}

void PropertySheetExtensionProxyImpl::AttachWeakReference(WeakReference* reference) {
  std::lock_guard lock(section_);
  reference->nextInChain = chain_;
  chain_ = reference;
}

void PropertySheetExtensionProxyImpl::DetachWeakReference(WeakReference* reference) {
  std::lock_guard lock(section_);
  for (WeakReference** link = &chain_; *link != nullptr; link = &(*link)->nextInChain) {
    if (*link == reference) {
      *link = reference->nextInChain;
      break;
    }
  }
}

void PropertySheetExtensionProxyImpl::Attach(BaseFace* channel,
                                             Object::Remote::CallTarget* target) {
  // The old channel swapped into counted is released when counted is destroyed after the
  // lock_guard, so outside the mutex.
  if (channel != nullptr) channel->AddRef();
  FacePtr<BaseFace> counted(channel);
  std::lock_guard lock(section_);
  std::swap(channel_, counted);
  target_ = target;
}

FacePtr<BaseFace> PropertySheetExtensionProxyImpl::GetChannel() {
  std::lock_guard lock(section_);
  return channel_;
}

Object::Remote::CallTarget* PropertySheetExtensionProxyImpl::TargetForCall(
    FacePtr<BaseFace>* channel) {
  *channel = channel_;
  return target_;
}

void PropertySheetExtensionProxyImpl::Call(std::uint32_t method, const Binary& request,
                                           Binary* reply) {
  FacePtr<BaseFace> channel;
  Object::Remote::CallTarget* target = nullptr;
  {
    std::lock_guard lock(section_);
    target = TargetForCall(&channel);
  }
  if (target == nullptr) throw Error(0x8000FFFF, L"the proxy is not connected");
  target->Call(method, request, reply);
}

PageHandles PropertySheetExtensionProxyImpl::GetPages() { throw finger::remote::NotImplemented(); }

void PropertySheetExtensionProxyImpl::Show(std::uint32_t parentWindow) {
  Binary reply;
  Call(finger::remote::kShow, finger::remote::EncodeShowRequest(parentWindow), &reply);
}

bool PropertySheetExtensionProxyImpl::IsAvailable() {
  Binary reply;
  Call(finger::remote::kIsAvailable, finger::remote::EmptyRequest(), &reply);
  return finger::remote::DecodeIsAvailableReply(reply);
}

}  // namespace Gui
