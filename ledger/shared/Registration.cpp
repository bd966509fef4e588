// Self-registration, the class object, the unload poll and the version data.
#include "com/registration.h"

#include <atomic>

#include "Edition.h"
#include "SystemSetting.h"
#include "com/activation.h"

namespace ledger {
namespace {

// Counts the class factories in existence. DllCanUnloadNow refuses while any exists or any
// SystemSetting object lives.
std::atomic<int> server_locks{0};

// Marks this library for ModulePath.
void Anchor() {}

std::filesystem::path ThisLibrary() {
  // Passing the address of a function inside this library lets ModulePath find the library's own
  // file, which both registrations record.
  return com::ModulePath(reinterpret_cast<const void*>(&Anchor));
}

com::ClassRegistration ClassEntry() {
  return {CLSID_SystemSetting,
          "LedgerParamLib.SystemSetting",
          "LedgerParamLib.SystemSetting",
          ThisLibrary(),
          "Apartment",
          LIBID_LedgerParamLib,
          ThisEdition().type_library_version};
}

com::TypeLibRegistration TypeLibEntry() {
  return {LIBID_LedgerParamLib, "LedgerParamLib",        ThisEdition().type_library_version, 0x409,
          ThisLibrary(),        ThisEdition().interfaces};
}

class Factory final : public com::ClassFactory {
 public:
  // The constructor and destructor keep server_locks in step, so a factory a client still holds
  // keeps the library loaded.
  Factory() { ++server_locks; }
  com::HRESULT CreateInstance(const com::Guid& iid, void** out) override {
    // Each request makes a new SystemSetting and answers with the interface asked for. The iid
    // decides whether that succeeds.
    com::Ptr<SystemSetting> obj = com::MakePtr<SystemSetting>();
    return obj->QueryInterface(iid, out);
  }

 private:
  // Private: code outside the class cannot destroy a factory directly.
  ~Factory() override { --server_locks; }
};

}  // namespace
}  // namespace ledger

struct VersionEntry {
  const char* name;
  const char* value;
};

extern "C" {

// The version resource: FileVersion, ProductVersion and the names, closed by a null entry.
__attribute__((visibility("default"))) extern const VersionEntry optdesk_version_info[];
const VersionEntry optdesk_version_info[] = {
    {"FileVersion", ledger::kEditionFileVersion},
    {"ProductVersion", ledger::kEditionFileVersion},
    {"InternalName", "optdesk"},
    {"OriginalFilename", "optdesk.dll"},
    {"ProductName", "LedgerParamLib"},
    {"OLESelfRegister", ""},
    {nullptr, nullptr},
};

__attribute__((visibility("default"))) com::HRESULT DllRegisterServer() {
  com::HRESULT hr = com::RegisterTypeLib(ledger::TypeLibEntry());
  // The type library is registered first; a failure there stops before the class is registered.
  return hr != com::S_OK ? hr : com::RegisterClass(ledger::ClassEntry());
}

__attribute__((visibility("default"))) com::HRESULT DllUnregisterServer() {
  // Both unregistrations run even when the first fails. The class's failure is the one reported.
  com::HRESULT a = com::UnregisterClass(ledger::ClassEntry());
  com::HRESULT b = com::UnregisterTypeLib(ledger::TypeLibEntry());
  return a != com::S_OK ? a : b;
}

__attribute__((visibility("default"))) com::HRESULT DllGetClassObject(const com::Guid* clsid,
                                                                      const com::Guid* iid,
                                                                      void** out) {
  // Null arguments fail before *out is touched. After that, *out starts null, so a failure leaves
  // no pointer behind.
  if (!clsid || !iid || !out) return com::E_POINTER;
  *out = nullptr;
  // SystemSetting is the only class handed out.
  if (*clsid != ledger::CLSID_SystemSetting) return com::CLASS_E_CLASSNOTAVAILABLE;
  com::Ptr<com::ClassFactory> factory = com::MakePtr<ledger::Factory>();
  return factory->QueryInterface(*iid, out);
}

__attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow() {
  return ledger::SystemSetting::LiveObjects() == 0 && ledger::server_locks == 0 ? com::S_OK
                                                                                : com::S_FALSE;
}
}
