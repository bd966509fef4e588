#pragma once
// Gui::PropertySheetExtensionStubImpl: serves the remote calls of Gui::PropertySheetExtension on
// the side where the real object lives.
#include <span>

#include "infzr2/gui.h"
#include "infzr2/remote.h"
#include "module/module_lock.h"
#include "object/face_impl.h"

namespace Gui {

inline constexpr const wchar_t* kPropertySheetExtensionStubClassId =
    L"Object::Remote::STUB|IID_Gui::PropertySheetExtension";

class PropertySheetExtensionStubImpl final
    : public finger::FaceImpl<PropertySheetExtensionStubImpl, finger::ModuleLocker,
                              Object::Remote::Stub> {
 public:
  static std::span<finger::FaceEntry<PropertySheetExtensionStubImpl>> Faces();

  void SetTarget(BaseFace* target) override;
  // Raises what the target raises, "not-impl" for GetPages, 0xE7210004 for a Show handle wider
  // than 32 bits, and a buffer error for a request too short; unknown indexes do nothing.
  void Dispatch(std::uint32_t method, const Binary& request, Binary* reply) override;

 private:
  friend finger::FaceImpl<PropertySheetExtensionStubImpl, finger::ModuleLocker,
                          Object::Remote::Stub>;
  PropertySheetExtensionStubImpl() = default;
  ~PropertySheetExtensionStubImpl() override = default;

  PropertySheetExtension* target_ = nullptr;
};

}  // namespace Gui
