#include <condition_variable>
#include <mutex>

#include "infzr2/framework.h"

namespace infzr2 {

// Sits in the target's chain. The target hands it null while dying; until then Lock may take a
// reference, which fails once the target has started to die.
class WeakPtr::Link final : public WeakReference {
 public:
  explicit Link(BaseFace* target) : target_(target) {
    if (target_ != nullptr) target_->AttachWeakReference(this);
  }

  void AttachObject(BaseFace* object) override {
    std::lock_guard lock(mutex_);
    target_ = object;
    released_.notify_all();
  }

  FacePtr<BaseFace> Lock() {
    std::lock_guard lock(mutex_);
    return FacePtr<BaseFace>(target_ != nullptr && target_->AddRef() ? target_ : nullptr);
  }

  // Leaves the chain, or waits until a dying target has let go of it, then goes away.
  void Destroy() {
    if (FacePtr<BaseFace> target = Lock()) {
      target->DetachWeakReference(this);
    } else {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [&] { return target_ == nullptr; });
    }
    delete this;
  }

 private:
  ~Link() = default;

  std::mutex mutex_;
  std::condition_variable released_;
  BaseFace* target_;
};

WeakPtr::WeakPtr(BaseFace* target) : link_(new Link(target)) {}
WeakPtr::~WeakPtr() { link_->Destroy(); }
FacePtr<BaseFace> WeakPtr::Lock() { return link_->Lock(); }

}  // namespace infzr2
