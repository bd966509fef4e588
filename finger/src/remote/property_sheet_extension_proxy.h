#pragma once
// Gui::PropertySheetExtensionProxyImpl: stands for a settings object of another process. Besides
// the reference word it counts the references held here, so that the remote side learns when the
// last of them is gone while the framework still keeps the proxy.
#include <cstdint>
#include <mutex>

#include "infzr2/gui.h"
#include "infzr2/remote.h"

namespace Gui {

inline constexpr const wchar_t* kPropertySheetExtensionProxyClassId =
    L"Object::Remote::PROXY|IID_Gui::PropertySheetExtension";

class PropertySheetExtensionProxyImpl final : public PropertySheetExtension,
                                              public Object::Remote::Proxy {
 public:
  // A new proxy holding its creator's reference, which is not a local one (the framework keeps it
  // while the channel lives), and one module lock.
  static PropertySheetExtensionProxyImpl* New();

  PropertySheetExtensionProxyImpl(const PropertySheetExtensionProxyImpl&) = delete;
  PropertySheetExtensionProxyImpl& operator=(const PropertySheetExtensionProxyImpl&) = delete;

  bool AddRef() override;
  BaseFace* QueryFace(const wchar_t* interfaceId) override;
  std::uint64_t GetIdentity() override;
  void AttachWeakReference(WeakReference* reference) override;
  void Release() override;
  void DetachWeakReference(WeakReference* reference) override;

  PageHandles GetPages() override;
  void Show(std::uint32_t parentWindow) override;
  bool IsAvailable() override;

  void Attach(BaseFace* channel, Object::Remote::CallTarget* target) override;
  FacePtr<BaseFace> GetChannel() override;

 private:
  PropertySheetExtensionProxyImpl() = default;
  ~PropertySheetExtensionProxyImpl() = default;

  BaseFace* Self() { return static_cast<PropertySheetExtension*>(this); }
  // The target with a counted channel that keeps it alive for the call.
  Object::Remote::CallTarget* TargetForCall(FacePtr<BaseFace>* channel);
  void Call(std::uint32_t method, const Binary& request, Binary* reply);

  std::mutex section_;
  std::uint32_t word_ = 0;
  std::uint32_t localCount_ = 0;
  WeakReference* chain_ = nullptr;
  FacePtr<BaseFace> channel_;
  Object::Remote::CallTarget* target_ = nullptr;
};

}  // namespace Gui
