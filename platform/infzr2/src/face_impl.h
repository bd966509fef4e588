#pragma once
// Reference counting for the framework's own objects. Their counts are plain atomics and their
// weak chains sit behind a mutex; only modules follow the lock-free protocol.
#include <atomic>
#include <cwchar>
#include <mutex>

#include "infzr2/base.h"

namespace infzr2::detail {

template <class Interface>
class Implementation : public Interface {
 public:
  Implementation(const Implementation&) = delete;
  Implementation& operator=(const Implementation&) = delete;

  bool AddRef() override {
    std::uint32_t count = count_.load(std::memory_order_relaxed);
    do {
      if (count == 0) return false;  // dying
    } while (!count_.compare_exchange_weak(count, count + 1, std::memory_order_relaxed));
    return true;
  }

  BaseFace* QueryFace(const wchar_t* interfaceId) override {
    if (interfaceId != nullptr && std::wcscmp(interfaceId, L"IID_BaseFace") != 0 &&
        std::wcscmp(interfaceId, InterfaceId()) != 0) {
      return nullptr;
    }
    return AddRef() ? static_cast<BaseFace*>(this) : nullptr;
  }

  std::uint64_t GetIdentity() override { return reinterpret_cast<std::uintptr_t>(this); }

  void AttachWeakReference(WeakReference* reference) override {
    std::lock_guard lock(chainMutex_);
    reference->nextInChain = chain_;
    chain_ = reference;
  }

  void Release() override {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    WeakReference* chain = nullptr;
    {
      std::lock_guard lock(chainMutex_);
      chain = std::exchange(chain_, nullptr);
    }
    while (chain != nullptr) {
      WeakReference* next = chain->nextInChain;  // the reference may go away once told
      chain->AttachObject(nullptr);
      chain = next;
    }
    delete this;
  }

  void DetachWeakReference(WeakReference* reference) override {
    std::lock_guard lock(chainMutex_);
    for (WeakReference** link = &chain_; *link != nullptr; link = &(*link)->nextInChain) {
      if (*link == reference) {
        *link = reference->nextInChain;
        return;
      }
    }
  }

 protected:
  Implementation() = default;
  virtual ~Implementation() = default;
  virtual const wchar_t* InterfaceId() const = 0;

 private:
  std::atomic<std::uint32_t> count_{1};  // born with the creator's reference
  std::mutex chainMutex_;
  WeakReference* chain_ = nullptr;
};

// The creator's reference to a new object.
template <class T, class Interface = BaseFace, class... Args>
FacePtr<Interface> Make(Args&&... args) {
  return FacePtr<Interface>(static_cast<Interface*>(new T(std::forward<Args>(args)...)));
}

}  // namespace infzr2::detail
