// Self-registration of the library, creation by ProgID and through the older interface, the
// version data, and unregistration.
#include <dlfcn.h>

#include "SystemSetting.h"
#include "com/activation.h"
#include "fixture.h"

namespace ledger::testing {
namespace {

// Mirrors one entry of the library's exported version table: the table is read entry by entry
// until one whose name is null, so it must end with such an entry.
struct VersionEntry {
  const char* name;
  const char* value;
};

// Uses the session fixture unchanged; the tests here register the library they need and unregister
// it again themselves.
class RegistrationTest : public SessionTest {};

// Any failure code, including an absent key or value, becomes the text "<missing>", so absence is
// checked with a plain string compare. The default empty name reads the key's own value.
std::string RegString(const std::string& key, const std::string& name = "") {
  std::string value;
  if (win32::RegGetString(win32::HKEY_CLASSES_ROOT, key, name, &value) != win32::ERROR_SUCCESS)
    return "<missing>";
  return value;
}

TEST_F(RegistrationTest, RegistersCreatesAndUnregisters) {
  // Every later check depends on the keys this writes, so the test stops here if registration
  // fails.
  ASSERT_EQ(com::RegisterServer(LEDGER_LIBRARY), com::S_OK);
  com::Guid clsid;
  ASSERT_EQ(com::CLSIDFromProgID("LedgerParamLib.SystemSetting", &clsid), com::S_OK);
  EXPECT_EQ(clsid.ToString(), "{99A43DA1-E3DF-11D5-9FA2-00E04C54B3B6}");
  // This build registers its type library as version 1.1; the older build registers 1.0 under the
  // same library id.
  const std::string tlb = "TypeLib\\{99A43D98-E3DF-11D5-9FA2-00E04C54B3B6}\\1.1";
  EXPECT_EQ(RegString(tlb), "LedgerParamLib");
  // Only the presence of this subkey is checked, not its value.
  EXPECT_NE(RegString(tlb + "\\409\\win32"), "<missing>");
  EXPECT_EQ(RegString("Interface\\{91FDB53A-07EA-42CB-BD0B-9D342B37E3E7}"), "_SystemSetting");
  // Here the older interface id carries the name SystemSetting___v0, while in the older build the
  // same id is named _SystemSetting.
  EXPECT_EQ(RegString("Interface\\{99A43DA0-E3DF-11D5-9FA2-00E04C54B3B6}"), "SystemSetting___v0");

  {
    // A client built against the older build asks for its interface.
    void* raw = nullptr;
    // The current build must still answer the older interface id, so clients built against the
    // older build keep working.
    ASSERT_EQ(com::CoCreateInstance(clsid, IID_SystemSetting___v0, &raw), com::S_OK);
    // Adopt takes over the reference CoCreateInstance handed back, so it is released when the
    // block ends; the DllCanUnloadNow check below relies on that release.
    auto obj = com::Ptr<com::Dispatch>::Adopt(static_cast<com::Dispatch*>(raw));
    // Names match ignoring ASCII case, so the lower-case spelling finds the member.
    EXPECT_EQ(obj->GetIDOfName("systemsetting"), DISPID_SystemSetting);
    EXPECT_EQ(obj->GetIDOfName("AdjustPeriodOpen"), DISPID_AdjustPeriodOpen);
    EXPECT_EQ(obj->GetIDOfName("Other"), com::DISPID_UNKNOWN);
    void* none = nullptr;
    EXPECT_EQ(obj->QueryInterface(com::MakeGuid("{00000000-0000-0000-0000-0000000000AA}"), &none),
              com::E_NOINTERFACE);
  }

  // RTLD_NOLOAD gives a handle only because the creation above already loaded the library; it adds
  // a reference that the dlclose below drops.
  void* lib = dlopen(LEDGER_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  auto* version = static_cast<const VersionEntry*>(dlsym(lib, "optdesk_version_info"));
  ASSERT_NE(version, nullptr);
  std::map<std::string, std::string> entries;
  // Stops at the entry with a null name; without that terminator the loop would read past the
  // table.
  for (; version->name; ++version) entries[version->name] = version->value;
  EXPECT_EQ(entries["FileVersion"], "9.00.1203");
  EXPECT_EQ(entries["ProductVersion"], "9.00.1203");
  EXPECT_EQ(entries["OriginalFilename"], "optdesk.dll");
  // Only the presence of this entry is required; its value is not checked.
  EXPECT_EQ(entries.count("OLESelfRegister"), 1u);
  for (const char* fn :
       {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"})
    EXPECT_NE(dlsym(lib, fn), nullptr) << fn;
  // Every object it made is gone, so it may unload; a live one keeps it.
  auto can_unload = reinterpret_cast<com::DllCanUnloadNowFn>(dlsym(lib, "DllCanUnloadNow"));
  ASSERT_NE(can_unload, nullptr);
  // S_OK here because the object from the block above has already been released.
  EXPECT_EQ(can_unload(), com::S_OK);
  {
    com::Variant live = com::CreateObject("LedgerParamLib.SystemSetting");
    // The live object keeps the server from unloading until the Variant is destroyed at the end of
    // this block.
    EXPECT_EQ(can_unload(), com::S_FALSE);
  }
  EXPECT_EQ(can_unload(), com::S_OK);
  dlclose(lib);

  ASSERT_EQ(com::UnregisterServer(LEDGER_LIBRARY), com::S_OK);
  // After unregistration the ProgID no longer resolves.
  EXPECT_NE(com::CLSIDFromProgID("LedgerParamLib.SystemSetting", &clsid), com::S_OK);
  EXPECT_EQ(RegString(tlb), "<missing>");
  EXPECT_EQ(RegString("Interface\\{91FDB53A-07EA-42CB-BD0B-9D342B37E3E7}"), "<missing>");
}

// Answers an empty map when the library does not load or exports no table. Each value is copied
// into a std::string before dlclose, after which the table's pointers may no longer be valid.
std::map<std::string, std::string> VersionData(const char* library) {
  std::map<std::string, std::string> entries;
  void* lib = dlopen(library, RTLD_NOW);
  if (!lib) return entries;
  auto* version = static_cast<const VersionEntry*>(dlsym(lib, "optdesk_version_info"));
  for (; version && version->name; ++version) entries[version->name] = version->value;
  dlclose(lib);
  return entries;
}

TEST_F(RegistrationTest, OlderBuildHasItsOwnInterfaceAndNoAdjustingPeriods) {
  ASSERT_EQ(com::RegisterServer(LEDGER_OLDER_LIBRARY), com::S_OK);
  const std::string tlb = "TypeLib\\{99A43D98-E3DF-11D5-9FA2-00E04C54B3B6}";
  EXPECT_EQ(RegString(tlb + "\\1.0"), "LedgerParamLib");
  // The older build writes only version 1.0, so no 1.1 key exists.
  EXPECT_EQ(RegString(tlb + "\\1.1"), "<missing>");
  const std::string itf = "Interface\\{99A43DA0-E3DF-11D5-9FA2-00E04C54B3B6}";
  EXPECT_EQ(RegString(itf), "_SystemSetting");
  EXPECT_EQ(RegString(itf + "\\TypeLib", "Version"), "1.0");
  // The older build does not know the newer interface id at all.
  EXPECT_EQ(RegString("Interface\\{91FDB53A-07EA-42CB-BD0B-9D342B37E3E7}"), "<missing>");
  EXPECT_EQ(RegString("CLSID\\{99A43DA1-E3DF-11D5-9FA2-00E04C54B3B6}\\VERSION"), "1.0");
  {
    com::Variant obj = com::CreateObject("LedgerParamLib.SystemSetting");
    try {
      com::Call(obj, "AdjustPeriodOpen");
      ADD_FAILURE() << "AdjustPeriodOpen answered";
    } catch (const com::ComError& e) {
      // 438 is the "no such member" error: the older build has no AdjustPeriodOpen.
      EXPECT_EQ(e.info().number, 438);
    }
    void* raw = nullptr;
    com::Guid clsid;
    ASSERT_EQ(com::CLSIDFromProgID("LedgerParamLib.SystemSetting", &clsid), com::S_OK);
    // The newer interface id is refused, while the older id below still creates.
    EXPECT_EQ(com::CoCreateInstance(clsid, IID__SystemSetting, &raw), com::E_NOINTERFACE);
    ASSERT_EQ(com::CoCreateInstance(clsid, IID_SystemSetting___v0, &raw), com::S_OK);
    // The temporary Ptr is destroyed at the end of this statement, so the reference is released at
    // once.
    com::Ptr<com::Dispatch>::Adopt(static_cast<com::Dispatch*>(raw));
  }
  auto entries = VersionData(LEDGER_OLDER_LIBRARY);
  EXPECT_EQ(entries["FileVersion"], "9.02.0706");
  EXPECT_EQ(entries["ProductVersion"], "9.02.0706");
  EXPECT_EQ(entries["OriginalFilename"], "optdesk.dll");
  ASSERT_EQ(com::UnregisterServer(LEDGER_OLDER_LIBRARY), com::S_OK);
  // With only version 1.0 registered, unregistering removes the whole type library key.
  EXPECT_EQ(RegString(tlb), "<missing>");
  EXPECT_EQ(RegString(itf), "<missing>");
}

// Both builds share the class, library and older interface ids: unregistering one build leaves
// the other, registered last, working.
TEST_F(RegistrationTest, UnregisteringOneBuildKeepsTheOther) {
  struct Case {
    const char* first;
    const char* last;
    const char* kept_version;
    const char* gone_version;
  };
  // Both orders are run, so each build is tested as the one registered last.
  const Case cases[] = {
      {LEDGER_OLDER_LIBRARY, LEDGER_LIBRARY, "1.1", "1.0"},
      {LEDGER_LIBRARY, LEDGER_OLDER_LIBRARY, "1.0", "1.1"},
  };
  const std::string tlb = "TypeLib\\{99A43D98-E3DF-11D5-9FA2-00E04C54B3B6}\\";
  const std::string itf = "Interface\\{99A43DA0-E3DF-11D5-9FA2-00E04C54B3B6}";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_EQ(com::RegisterServer(c.first), com::S_OK);
    ASSERT_EQ(com::RegisterServer(c.last), com::S_OK);
    ASSERT_EQ(com::UnregisterServer(c.first), com::S_OK);
    EXPECT_EQ(RegString(tlb + c.kept_version), "LedgerParamLib");
    EXPECT_EQ(RegString(tlb + c.gone_version), "<missing>");
    // The shared interface's TypeLib version follows whichever build is still registered.
    EXPECT_EQ(RegString(itf + "\\TypeLib", "Version"), c.kept_version);
    // The class's server path must be exactly the path passed to the last RegisterServer.
    EXPECT_EQ(RegString("CLSID\\{99A43DA1-E3DF-11D5-9FA2-00E04C54B3B6}\\InprocServer32"), c.last);
    EXPECT_NO_THROW(com::CreateObject("LedgerParamLib.SystemSetting"));
    ASSERT_EQ(com::UnregisterServer(c.last), com::S_OK);
    com::Guid clsid;
    // Unregistering the last build removes the shared ProgID.
    EXPECT_NE(com::CLSIDFromProgID("LedgerParamLib.SystemSetting", &clsid), com::S_OK);
    EXPECT_EQ(RegString(itf), "<missing>");
  }
}

TEST_F(RegistrationTest, AdjustPeriodDialogNeedsItsRight) {
  ASSERT_EQ(com::RegisterServer(LEDGER_LIBRARY), com::S_OK);
  // With rights cleared, AdjustPeriodOpen only shows a message box with the refusal text; the
  // fixture records it as a line starting with "box ".
  suite::Suite::Get().rights = 0;
  com::Variant obj = com::CreateObject("LedgerParamLib.SystemSetting");
  com::Call(obj, "AdjustPeriodOpen");
  EXPECT_EQ(Lines("box "), (std::vector<std::string>{"box 泓岳提示: 没有权限！"}));

  // A property string with a repeated key fails the host's call.
  SetProps("SUBID=GL;subid=JS;");
  EXPECT_THROW(com::Call(obj, "SystemSetting"), com::ComError);
  // The object is released before unregistering; the return value of the unregistration is not
  // checked.
  obj = com::Variant();
  com::UnregisterServer(LEDGER_LIBRARY);
}

}  // namespace
}  // namespace ledger::testing
