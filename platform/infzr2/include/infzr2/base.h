#pragma once
// The framework's object model as modules see it: reference-counted faces named by string ids
// ("IID_..." for interfaces, "CID_..." for classes), weak references and counted pointers.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using BaseString = std::wstring;
using Binary = std::vector<std::uint8_t>;

class WeakReference;

// Every face begins with these six operations, in this order.
class BaseFace {
 public:
  // Fails on an object that is being destroyed.
  virtual bool AddRef() = 0;
  // A counted reference to the face named by `interfaceId` (null: the object itself), or null.
  virtual BaseFace* QueryFace(const wchar_t* interfaceId) = 0;
  virtual std::uint64_t GetIdentity() = 0;
  virtual void AttachWeakReference(WeakReference* reference) = 0;
  virtual void Release() = 0;
  virtual void DetachWeakReference(WeakReference* reference) = 0;

 protected:
  ~BaseFace() = default;
};

// A weak reference lives in its target's chain until the target dies, which hands it null.
class WeakReference {
 public:
  virtual void AttachObject(BaseFace* object) = 0;

  WeakReference* nextInChain = nullptr;  // owned by the target's chain

 protected:
  ~WeakReference() = default;
};

// Owns one reference to a face.
template <class T>
class FacePtr {
 public:
  FacePtr() = default;
  // Takes over a reference the caller already holds.
  explicit FacePtr(T* adopted) : face_(adopted) {}
  FacePtr(const FacePtr& other) : face_(other.face_) {
    if (face_ != nullptr) face_->AddRef();
  }
  FacePtr(FacePtr&& other) noexcept : face_(std::exchange(other.face_, nullptr)) {}
  FacePtr& operator=(FacePtr other) noexcept {
    std::swap(face_, other.face_);
    return *this;
  }
  ~FacePtr() { reset(); }

  void reset() {
    if (T* face = std::exchange(face_, nullptr)) face->Release();
  }
  T* get() const { return face_; }
  T* operator->() const { return face_; }
  explicit operator bool() const { return face_ != nullptr; }
  // Hands the reference to the caller.
  T* detach() { return std::exchange(face_, nullptr); }

 private:
  T* face_ = nullptr;
};

// Asks `object` for a face and keeps the answer as T.
template <class T>
FacePtr<T> QueryAs(BaseFace* object, const wchar_t* interfaceId) {
  return FacePtr<T>(object == nullptr ? nullptr : static_cast<T*>(object->QueryFace(interfaceId)));
}
