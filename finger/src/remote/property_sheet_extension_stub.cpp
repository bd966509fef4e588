#include "remote/property_sheet_extension_stub.h"

#include "remote/wire.h"

namespace Gui {

std::span<finger::FaceEntry<PropertySheetExtensionStubImpl>>
PropertySheetExtensionStubImpl::Faces() {
  using Self = PropertySheetExtensionStubImpl;
  static finger::FaceEntry<Self> faces[] = {
      {L"IID_Object::Remote::Stub", &finger::AsFace<Self, Object::Remote::Stub>},
      {L"IID_BaseFace", &finger::AsFace<Self, Object::Remote::Stub>},
  };
  return faces;
}

void PropertySheetExtensionStubImpl::SetTarget(BaseFace* target) {
  // The framework hands the face of the stub's interface.
  target_ = static_cast<PropertySheetExtension*>(target);
}

void PropertySheetExtensionStubImpl::Dispatch(std::uint32_t method, const Binary& request,
                                              Binary* reply) {
  using namespace finger::remote;
  if (method == kGetPages) throw NotImplemented();
  // A call this stub does not know gets no reply that could pass for an answer.
  if (method != kShow && method != kIsAvailable)
    throw InternalError(L"stub-unknown-method(%s)", L"optdesk",
                        {BaseString(std::to_wstring(method))});
  if (target_ == nullptr) throw Error(0x8000FFFF, L"the stub has no object to call");
  if (method == kShow) {
    const std::uint32_t parentWindow = NarrowHandle(DecodeShowRequest(request));
    target_->Show(parentWindow);
  } else {
    *reply = EncodeIsAvailableReply(target_->IsAvailable());
  }
}

}  // namespace Gui
