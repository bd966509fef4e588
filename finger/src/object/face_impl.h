#pragma once
// The BaseFace protocol every class of the module follows: a reference word counting in units of
// 4 whose low bits flag a dying object, a lock-free weak-reference chain, interface lookup by
// cached hash, and one lock of the class's policy for as long as the object lives.
#include <atomic>
#include <cwchar>
#include <span>
#include <type_traits>

#include "infzr2/base.h"
#include "module/infra.h"
#include "win32/kernel.h"

namespace finger {

// One interface id a class answers, with its hash computed on first use (0: not yet).
template <class Derived>
struct FaceEntry {
  const wchar_t* id;
  BaseFace* (*cast)(Derived* self);
  std::atomic<std::uint32_t> hash{0};
};

template <class Derived, class Face>
BaseFace* AsFace(Derived* self) {
  return static_cast<BaseFace*>(static_cast<Face*>(self));
}

// Derived provides `static std::span<FaceEntry<Derived>> Faces()`; its first entry is the face
// that a null interface id answers.
template <class Derived, class LockPolicy, class... Interfaces>
class FaceImpl : public Interfaces... {
 public:
  FaceImpl(const FaceImpl&) = delete;
  FaceImpl& operator=(const FaceImpl&) = delete;

  // A new object holding its creator's reference and one lock of its policy.
  template <class... Args>
  static Derived* New(Args&&... args) {
    static_assert(!std::is_destructible_v<Derived>, "counted classes hide their destructor");
    Derived* object = new Derived(std::forward<Args>(args)...);
    object->AddRef();
    LockPolicy::Lock();
    return object;
  }

  bool AddRef() final { return (word_.fetch_add(4, std::memory_order_relaxed) & 3) == 0; }

  BaseFace* QueryFace(const wchar_t* interfaceId) final {
    auto faces = Derived::Faces();
    BaseFace* face = nullptr;
    if (interfaceId == nullptr) {
      face = faces[0].cast(Self());
    } else {
      const std::uint32_t wanted = infra::GetSimpleStringHash(interfaceId);
      for (FaceEntry<Derived>& entry : faces) {
        std::uint32_t hash = entry.hash.load(std::memory_order_relaxed);
        if (hash == 0) {
          hash = infra::GetSimpleStringHash(entry.id);
          entry.hash.store(hash, std::memory_order_relaxed);
        }
        if (hash == wanted && std::wcscmp(entry.id, interfaceId) == 0) {
          face = entry.cast(Self());
          break;
        }
      }
    }
    return face != nullptr && AddRef() ? face : nullptr;
  }

  std::uint64_t GetIdentity() final { return reinterpret_cast<std::uintptr_t>(Self()); }

  void AttachWeakReference(WeakReference* reference) final {
    WeakReference* chain = TakeChain();
    reference->nextInChain = chain;
    chain_.store(reference, std::memory_order_release);
  }

  // The last reference turns the word straight from 4 to the dying value 1, so no AddRef can
  // revive an object whose count has reached zero.
  void Release() final {
    std::uint32_t word = word_.load(std::memory_order_relaxed);
    while (true) {
      if (word == 4) {
        if (word_.compare_exchange_weak(word, 1, std::memory_order_acq_rel,
                                        std::memory_order_relaxed)) {
          Die();
          return;
        }
      } else if (word_.compare_exchange_weak(word, word - 4, std::memory_order_release,
                                             std::memory_order_relaxed)) {
        return;
      }
    }
  }

  void DetachWeakReference(WeakReference* reference) final {
    WeakReference* chain = TakeChain();
    for (WeakReference** link = &chain; *link != nullptr; link = &(*link)->nextInChain) {
      if (*link == reference) {
        *link = reference->nextInChain;
        break;
      }
    }
    chain_.store(chain, std::memory_order_release);
  }

 protected:
  FaceImpl() = default;
  virtual ~FaceImpl() = default;

 private:
  // Chain head of a chain another thread has taken.
  static WeakReference* ChainTaken() {
    return reinterpret_cast<WeakReference*>(~std::uintptr_t{0});
  }

  Derived* Self() { return static_cast<Derived*>(this); }

  WeakReference* TakeChain() {
    while (true) {
      WeakReference* chain = chain_.exchange(ChainTaken(), std::memory_order_acquire);
      if (chain != ChainTaken()) return chain;
      win32::Sleep(0);
    }
  }

  void Die() {
    WeakReference* chain = TakeChain();
    while (chain != nullptr) {
      WeakReference* next = chain->nextInChain;  // the reference may go away once told
      chain->AttachObject(nullptr);
      chain = next;
    }
    delete this;
    LockPolicy::Unlock();
  }

  std::atomic<std::uint32_t> word_{0};
  std::atomic<WeakReference*> chain_{nullptr};
};

}  // namespace finger
