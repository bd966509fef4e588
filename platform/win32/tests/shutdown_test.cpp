// The token's privileges and the shutdown they allow, recorded instead of done.
#include <gtest/gtest.h>

#include "win32/token.h"

namespace win32 {
namespace {

class ShutdownTest : public ::testing::Test {
 protected:
  // Puts back every setting the tests change: the privilege held but disabled, no injected
  // failure, no observer and the NT platform id. These settings outlive a single test.
  void TearDown() override {
    SetPrivilegeHeld("SeShutdownPrivilege", true);
    EnableShutdownPrivilege(false);
    SetShutdownFailure(0);
    SetShutdownObserver({});
    SetOsPlatformId(VER_PLATFORM_WIN32_NT);
  }

  // Reads the last error right after AdjustTokenPrivileges and before CloseHandle. The adjustment
  // can return TRUE and still leave ERROR_NOT_ALL_ASSIGNED when the privilege is not held, and a
  // later call could overwrite that error.
  static DWORD EnableShutdownPrivilege(bool enable) {
    HANDLE token = nullptr;
    EXPECT_TRUE(
        OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    EXPECT_TRUE(
        LookupPrivilegeValue(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid));
    EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
    DWORD error = GetLastError();
    CloseHandle(token);
    return error;
  }
};

TEST_F(ShutdownTest, ThePrivilegeDecidesAndTheObserverHearsWhatWouldHappen) {
  std::vector<ShutdownRecord> records;
  SetShutdownObserver([&](const ShutdownRecord& record) { records.push_back(record); });

  // The privilege is held but not yet enabled, so the call fails and nothing reaches the observer;
  // the final count of two records depends on this.
  EXPECT_FALSE(InitiateSystemShutdownEx(nullptr, nullptr, 0, FALSE, TRUE, 0x80040001));
  EXPECT_EQ(GetLastError(), ERROR_PRIVILEGE_NOT_HELD);

  SetPrivilegeHeld("SeShutdownPrivilege", false);
  // Without the privilege held, the adjustment reports ERROR_NOT_ALL_ASSIGNED and the privilege
  // stays disabled.
  EXPECT_EQ(EnableShutdownPrivilege(true), ERROR_NOT_ALL_ASSIGNED);
  EXPECT_FALSE(IsPrivilegeEnabled("SeShutdownPrivilege"));

  SetPrivilegeHeld("SeShutdownPrivilege", true);
  EXPECT_EQ(EnableShutdownPrivilege(true), 0u);
  // The force and reboot arguments come out in the record as EWX_REBOOT | EWX_FORCE, beside the
  // reason, message and timeout.
  EXPECT_TRUE(InitiateSystemShutdownEx(nullptr, "bye", 30, TRUE, TRUE, 0x80040001));
  // An injected failure code makes the next call fail with that code as its last error, and that
  // call leaves no record.
  SetShutdownFailure(1115);
  EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
  EXPECT_EQ(GetLastError(), 1115u);
  SetShutdownFailure(0);
  EXPECT_TRUE(ExitWindowsEx(EWX_POWEROFF, 0));

  ASSERT_EQ(records.size(), 2u);
  EXPECT_FALSE(records[0].exitWindows);
  EXPECT_EQ(records[0].flags, EWX_REBOOT | EWX_FORCE);
  EXPECT_EQ(records[0].reason, 0x80040001u);
  EXPECT_EQ(records[0].message, "bye");
  EXPECT_EQ(records[0].timeout, 30u);
  EXPECT_TRUE(records[1].exitWindows);
  EXPECT_EQ(records[1].flags, EWX_POWEROFF);

  LUID luid;
  EXPECT_FALSE(LookupPrivilegeValue(nullptr, "SeNoSuchPrivilege", &luid));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_PRIVILEGE);
}

// TearDown left the privilege disabled, so the reboot succeeding here shows that the older
// platform family skips the privilege check.
TEST_F(ShutdownTest, TheOlderFamilyNeedsNoPrivilege) {
  SetOsPlatformId(VER_PLATFORM_WIN32_WINDOWS);
  OSVERSIONINFO version;
  ASSERT_TRUE(GetVersionEx(&version));
  EXPECT_EQ(version.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);
  EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
}

}  // namespace
}  // namespace win32
