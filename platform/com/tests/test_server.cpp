// A minimal in-process server: one class "ComTest.Counter" whose objects count their own calls. It
// activates a class from its initialiser and from DllCanUnloadNow, as real servers may: a runtime
// that held its lock around either would deadlock here.
#include <atomic>

#include "com/activation.h"
#include "com/msgbox.h"
#include "com/registration.h"

namespace {

std::atomic<int> live_objects{0};
const com::Guid kClsid = com::MakeGuid("{6B1C2E10-0000-4000-8000-000000000001}");

class Counter final : public com::AutoObject {
 public:
  Counter() : AutoObject("Counter") {
    ++live_objects;
    DefineMethod("Next", [this](com::Args&) { return com::Variant(++count_); });
    // A box without a title, asked by this library; an argument first becomes its title.
    DefineMethod("Ask", [](com::Args& a) {
      if (a.Has(0)) com::SetAppTitle(&live_objects, a[0].ToString());
      return com::Variant(com::MsgBox("?", com::vbYesNo));
    });
  }

 private:
  ~Counter() override { --live_objects; }
  int count_ = 0;
};

bool Reenter() {
  com::Ptr<com::ClassFactory> factory;
  return com::CoGetClassObject(com::MakeGuid("{6B1C2E10-0000-4000-8000-0000000000FF}"), &factory) ==
         com::S_OK;
}
[[maybe_unused]] const bool reentered_at_load = Reenter();

com::ClassRegistration Registration() {
  return {kClsid,
          "ComTest.Counter",
          "ComTest.Counter",
          com::ModulePath(reinterpret_cast<const void*>(&Registration)),
          "Apartment",
          {},
          ""};
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) com::HRESULT DllRegisterServer() {
  return com::RegisterClass(Registration());
}

__attribute__((visibility("default"))) com::HRESULT DllUnregisterServer() {
  return com::UnregisterClass(Registration());
}

__attribute__((visibility("default"))) com::HRESULT DllGetClassObject(const com::Guid* clsid,
                                                                      const com::Guid* iid,
                                                                      void** out) {
  if (*clsid != kClsid) return com::CLASS_E_CLASSNOTAVAILABLE;
  com::Ptr<com::ClassFactory> f = com::MakePtr<com::SimpleFactory<Counter>>();
  return f->QueryInterface(*iid, out);
}

__attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow() {
  Reenter();
  return live_objects == 0 ? com::S_OK : com::S_FALSE;
}
}
