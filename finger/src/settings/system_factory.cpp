// Gui::Settings::SystemFactory: makes the settings object and the proxy and stub that carry its
// calls between processes; registered in static list 0.
#include <cwchar>

#include "module/factory_registration.h"
#include "object/factory_impl.h"
#include "remote/property_sheet_extension_proxy.h"
#include "remote/property_sheet_extension_stub.h"
#include "settings/system.h"

namespace Gui::Settings {
namespace {

// CreateInstance compares against this string and EnumClasses reports it, so both always agree on
// the class id.
constexpr const wchar_t* kSystemClassId = L"CID_Gui::Settings::System";

class SystemFactory final : public finger::FactoryImpl<SystemFactory, Object::StaticFactory> {
 public:
  static std::span<finger::FaceEntry<SystemFactory>> Faces() {
    static finger::FaceEntry<SystemFactory> faces[] = {
        {L"IID_Object::StaticFactory", &finger::AsFace<SystemFactory, Object::StaticFactory>},
        {L"IID_Object::Factory", &finger::AsFace<SystemFactory, Object::Factory>},
        {L"IID_BaseFace", &finger::AsFace<SystemFactory, Object::StaticFactory>},
    };
    return faces;
  }

  // A null or unknown class id leaves *out as it was, so the caller sees no new object rather than
  // an error. Ids are compared by content with wcscmp.
  void CreateInstance(const wchar_t* classId, FacePtr<BaseFace>* out) override {
    if (classId == nullptr) return;
    if (std::wcscmp(classId, kSystemClassId) == 0) {
      *out = FacePtr<BaseFace>(finger::AsFace<System, PropertySheetExtension>(System::New()));
    } else if (std::wcscmp(classId, kPropertySheetExtensionProxyClassId) == 0) {
      *out = FacePtr<BaseFace>(
          static_cast<PropertySheetExtension*>(PropertySheetExtensionProxyImpl::New()));
    } else if (std::wcscmp(classId, kPropertySheetExtensionStubClassId) == 0) {
      // The stub is handed out through its Object::Remote::Stub face, while the other two classes
      // are handed out as PropertySheetExtension.
      auto* stub = PropertySheetExtensionStubImpl::New();
      *out = FacePtr<BaseFace>(
          finger::AsFace<PropertySheetExtensionStubImpl, Object::Remote::Stub>(stub));
    }
  }

  // Appends without clearing, so records from several factories can collect in one vector.
  void EnumClasses(std::vector<Object::ClassRecord>* out) override {
    out->push_back({kSystemClassId, {L"IID_Gui::PropertySheetExtension", L"IID_BaseFace"}});
    out->push_back({kPropertySheetExtensionProxyClassId,
                    {L"IID_Gui::PropertySheetExtension", L"IID_BaseFace",
                     L"IID_Object::Remote::Proxy", L"IID_BaseFace"}});
    out->push_back(
        {kPropertySheetExtensionStubClassId, {L"IID_Object::Remote::Stub", L"IID_BaseFace"}});
  }

 private:
  friend finger::FaceImpl<SystemFactory, finger::NoLockerFactory, Object::StaticFactory>;
  // Private, so only the friend base can create the factory.
  SystemFactory() = default;
  ~SystemFactory() override = default;
};

// A namespace-scope object, so it is constructed during the module's static initialisation.
finger::FactoryRegistration<SystemFactory> registration(L"optdesk");

}  // namespace
}  // namespace Gui::Settings
