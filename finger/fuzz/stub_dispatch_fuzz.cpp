// libFuzzer target: a remote call of the settings object from another process, as its stub
// dispatches it. The first input byte chooses the method index; the rest is the request, which
// is also read as an IsAvailable reply the way the proxy reads one.
#include <cstddef>
#include <cstdint>

#include "infzr2/error.h"
#include "remote/property_sheet_extension_stub.h"
#include "remote/wire.h"

namespace {

class Target final : public Gui::PropertySheetExtension {
 public:
  bool AddRef() override { return true; }
  BaseFace* QueryFace(const wchar_t*) override { return this; }
  std::uint64_t GetIdentity() override { return 1; }
  void AttachWeakReference(WeakReference*) override {}
  void Release() override {}
  void DetachWeakReference(WeakReference*) override {}
  Gui::PageHandles GetPages() override { return {}; }
  void Show(std::uint32_t parentWindow) override { last = parentWindow; }
  bool IsAvailable() override { return true; }

  volatile std::uint32_t last = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static Target target;
  static Gui::PropertySheetExtensionStubImpl* stub = [] {
    auto* made = Gui::PropertySheetExtensionStubImpl::New();
    made->SetTarget(&target);
    return made;
  }();
  const Binary request(data + 1, data + size);
  Binary reply;
  try {
    stub->Dispatch(data[0] % 4, request, &reply);
  } catch (const Error&) {
    // Refused: the caller hears the error.
  }
  try {
    volatile bool available = finger::remote::DecodeIsAvailableReply(request);
    (void)available;
  } catch (const Error&) {
  }
  return 0;
}
