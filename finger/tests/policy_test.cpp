// Policy lookup across the settings store, the user policy and the machine policy.
#include "settings/policy.h"

#include <gtest/gtest.h>

#include "infzr2/error.h"
#include "registry_fixture.h"
#include "win32/registry.h"

namespace {

using win32::HKEY_CURRENT_USER;
using win32::HKEY_LOCAL_MACHINE;

// Settings store under HKEY_LOCAL_MACHINE. The policy key is read under both HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE.
constexpr const char* kSettings = "SOFTWARE\\Vigil Suite ZR\\1.0\\settings";
constexpr const char* kPolicy = "SOFTWARE\\policies\\NOVR\\fingerprint";
// Marks a store that holds no value for the name.
constexpr int kAbsent = -1;

using PolicyTest = win32::test::RegistryFixture;

TEST_F(PolicyTest, LastStoreThatHoldsTheNameWins) {
  struct Case {
    const char* name;
    int settings, userPolicy, machinePolicy;
    std::uint32_t expected;
  };
  // The stores are read as settings, then user policy, then machine policy, and each one holding
  // the name overrides the earlier ones. For example, 5, 6, 0 gives 0, and the default 1 is used
  // only when none hold it.
  static constexpr Case kCases[] = {
      {"nothing stored: default", kAbsent, kAbsent, kAbsent, 1},
      {"settings store alone", 0, kAbsent, kAbsent, 0},
      {"user policy beats settings store", 0, 7, kAbsent, 7},
      {"machine policy beats user policy", kAbsent, 0, 1, 1},
      {"machine policy beats both", 5, 6, 0, 0},
      {"settings and machine policy", 3, kAbsent, 4, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both SOFTWARE trees are cleared so that each case sees only its own values.
    win32::RegDeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE");
    win32::RegDeleteTree(HKEY_CURRENT_USER, "SOFTWARE");
    if (c.settings != kAbsent)
      win32::RegSetDword(HKEY_LOCAL_MACHINE, kSettings, "showsystemsettings", c.settings);
    if (c.userPolicy != kAbsent)
      win32::RegSetDword(HKEY_CURRENT_USER, kPolicy, "showsystemsettings", c.userPolicy);
    if (c.machinePolicy != kAbsent)
      win32::RegSetDword(HKEY_LOCAL_MACHINE, kPolicy, "showsystemsettings", c.machinePolicy);
    EXPECT_EQ(Gui::Settings::GetPolicyNumber(L"showsystemsettings", 1), c.expected);
  }
}

TEST_F(PolicyTest, ReadsEveryTypeAndKeepsTheValueForOthers) {
  win32::HKEY key = nullptr;
  ASSERT_EQ(win32::RegCreateKeyEx(HKEY_LOCAL_MACHINE, kPolicy, win32::KEY_ALL_ACCESS, &key),
            win32::ERROR_SUCCESS);
  const std::uint8_t blob[] = {1, 2};
  // Eight bytes whose first is 0x10. They are expected back as the 64-bit value 0x10.
  const std::uint8_t handle[8] = {0x10, 0, 0, 0, 0, 0, 0, 0};
  // The literal's own terminator follows the embedded null, and sizeof counts both.
  const char multi[] = "a\0";
  win32::RegSetValueEx(key, "binary", win32::REG_BINARY, blob, sizeof blob);
  win32::RegSetValueEx(key, "handle", win32::REG_QWORD, handle, sizeof handle);
  win32::RegSetValueEx(key, "multi", win32::REG_MULTI_SZ, multi, sizeof multi);
  win32::RegCloseKey(key);
  win32::RegSetString(HKEY_CURRENT_USER, kPolicy, "string", "text");
  // An earlier store gives "multi" the number 9, which the machine policy's unknown type must not
  // replace.
  win32::RegSetDword(HKEY_LOCAL_MACHINE, kSettings, "multi", 9);

  using Gui::Settings::PolicyValue;
  using Gui::Settings::ReadPolicy;
  EXPECT_EQ(std::get<Binary>(ReadPolicy(L"binary", {})), (Binary{1, 2}));
  EXPECT_EQ(std::get<std::uint64_t>(ReadPolicy(L"handle", {})), 0x10u);
  // The result takes the stored string type, not the number type of the default.
  EXPECT_EQ(std::get<BaseString>(ReadPolicy(L"string", std::uint32_t{1})), L"text");
  // A value of a type the stores do not know keeps what an earlier store gave.
  EXPECT_EQ(std::get<std::uint32_t>(ReadPolicy(L"multi", {})), 9u);
  // A name no store holds, with an empty default, gives the first alternative.
  EXPECT_EQ(ReadPolicy(L"missing", {}).index(), 0u);
}

TEST_F(PolicyTest, NonNumberIsAnInternalError) {
  // A string where GetPolicyNumber needs a number is expected to throw one layer with this code,
  // text and tag.
  win32::RegSetString(HKEY_LOCAL_MACHINE, kPolicy, "showsystemsettings", "0");
  try {
    Gui::Settings::GetPolicyNumber(L"showsystemsettings", 1);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_TRUE(error.HasCode(0xE7210001));
    ASSERT_EQ(error.Layers().size(), 1u);
    EXPECT_EQ(error.Layers()[0].text, L"policy 'showsystemsettings'-notnum");
    EXPECT_EQ(error.Layers()[0].tag, L"optdesk");
  }
}

}  // namespace
