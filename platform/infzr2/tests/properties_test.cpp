// Properties over the registry: the four types, missing keys and values, defaults, failures.
#include "infzr2/properties.h"

#include <gtest/gtest.h>

#include "framework_api.h"
#include "infzr2/error.h"
#include "registry_fixture.h"
#include "win32/registry.h"

namespace {

using PropertiesTest = win32::test::RegistryFixture;

// Wraps the pointer the entry point returns. perUser false reads the machine hive written below;
// true reads another hive, where those values are absent.
FacePtr<PersistentProperties> Open(const wchar_t* path, bool perUser) {
  return FacePtr<PersistentProperties>(PersistentProperties_Open_2_zr2(path, perUser));
}

TEST_F(PropertiesTest, ReadsEachType) {
  using namespace win32;
  // The values are written under SOFTWARE, while the store is opened with the path below it. The
  // store itself adds that prefix.
  const std::string key = "SOFTWARE\\Vigil Suite ZR\\1.0\\settings";
  ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, key, "number", 42), ERROR_SUCCESS);
  ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, key, "string", "grüß"), ERROR_SUCCESS);
  HKEY opened = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, KEY_ALL_ACCESS, &opened), ERROR_SUCCESS);
  const std::uint8_t blob[] = {9, 8, 7};
  // The QWORD's bytes run least significant first: 3, then 2, then 1. So GetHandle returns
  // 0x00010203.
  const std::uint8_t handle[8] = {3, 2, 1, 0, 0, 0, 0, 0};
  const std::uint8_t multi[2] = {'a', 0};
  RegSetValueEx(opened, "binary", REG_BINARY, blob, sizeof blob);
  RegSetValueEx(opened, "handle", REG_QWORD, handle, sizeof handle);
  RegSetValueEx(opened, "multi", REG_MULTI_SZ, multi, sizeof multi);
  RegCloseKey(opened);

  FacePtr<PersistentProperties> store = Open(L"Vigil Suite ZR\\1.0\\settings", false);
  EXPECT_EQ(store->GetType(L"number"), PersistentProperties::kNumber);
  EXPECT_EQ(store->GetType(L"string"), PersistentProperties::kString);
  EXPECT_EQ(store->GetType(L"binary"), PersistentProperties::kBinary);
  EXPECT_EQ(store->GetType(L"handle"), PersistentProperties::kHandle);
  // A multi-string value has no store type and reports kNone.
  EXPECT_EQ(store->GetType(L"multi"), PersistentProperties::kNone);
  // Value names match regardless of case, so NUMBER finds the value written as number.
  EXPECT_EQ(store->GetNumber(L"NUMBER"), 42u);
  EXPECT_EQ(store->GetString(L"string"), L"grüß");
  EXPECT_EQ(store->GetBinary(L"binary"), (Binary{9, 8, 7}));
  EXPECT_EQ(store->GetHandle(L"handle"), 0x00010203u);
  // Reading a value as the wrong type raises, even when a default is given. The default covers
  // only a missing value.
  EXPECT_THROW(store->GetNumber(L"string"), Error);
  EXPECT_THROW(store->GetString(L"number"), Error);
  EXPECT_THROW(store->GetNumber(L"string", 1), Error);
  // The per-user store is another hive.
  EXPECT_THROW(Open(L"Vigil Suite ZR\\1.0\\settings", true)->GetType(L"number"), Error);
}

TEST_F(PropertiesTest, MissingKeyIsNoErrorButMissingValueRaises) {
  // A key that does not exist still opens a store. A read with a default returns the default,
  // while GetType of the absent value raises with 0x80070002.
  FacePtr<PersistentProperties> store = Open(L"No\\Such\\Key", true);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetNumber(L"ShowOnStartup", 1), 1u);
  try {
    store->GetType(L"ShowOnStartup");
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_TRUE(error.HasCode(0x80070002));
  }
}

TEST_F(PropertiesTest, SetNumberCreatesAndRespectsReadOnlyKeys) {
  FacePtr<PersistentProperties> store = Open(L"Vigil Suite\\Control Center\\1.0", true);
  // SetNumber creates both the key and the value when they are missing.
  store->SetNumber(L"ShowOnStartup", 0);
  EXPECT_EQ(store->GetNumber(L"ShowOnStartup", 1), 0u);
  // Once the key is read-only, a write raises with 0x80070005 and the stored 0 stays as it was.
  ASSERT_EQ(win32::RegSetKeyReadOnly(win32::HKEY_CURRENT_USER,
                                     "SOFTWARE\\Vigil Suite\\Control Center\\1.0", true),
            win32::ERROR_SUCCESS);
  try {
    store->SetNumber(L"ShowOnStartup", 1);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_TRUE(error.HasCode(0x80070005));
  }
  EXPECT_EQ(store->GetNumber(L"ShowOnStartup"), 0u);
}

}  // namespace
