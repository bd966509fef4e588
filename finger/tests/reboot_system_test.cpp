// RebootSystem against the platform's token and shutdown: what is started, what each failure
// raises, and that the token handle is closed on every way out.
#include "run/reboot_system.h"

#include <gtest/gtest.h>

#include "infzr2/error.h"
#include "win32/token.h"

namespace {

// One case's machine setup. failingCall only matters when callError is not 0.
struct Machine {
  win32::DWORD platform = win32::VER_PLATFORM_WIN32_NT;
  bool privilegeHeld = true;
  win32::TokenCall failingCall = win32::TokenCall::OpenProcessToken;
  win32::DWORD callError = 0;  // 0: no token call fails
  win32::DWORD shutdownError = 0;
};

class RebootSystemTest : public ::testing::Test {
 protected:
  // Restores every hook to its default. Each case also calls it first so that no case inherits
  // another's setup.
  void TearDown() override {
    win32::SetOsPlatformId(win32::VER_PLATFORM_WIN32_NT);
    win32::SetPrivilegeHeld("SeShutdownPrivilege", true);
    for (auto call : {win32::TokenCall::OpenProcessToken, win32::TokenCall::LookupPrivilegeValue,
                      win32::TokenCall::AdjustTokenPrivileges}) {
      win32::SetTokenCallFailure(call, 0);
    }
    win32::SetShutdownFailure(0);
    win32::SetShutdownObserver({});
  }
};

TEST_F(RebootSystemTest, StartsTheShutdownOrRaisesTheSystemError) {
  struct Case {
    const char* name;
    Machine setup;
    bool powerOff;
    std::uint32_t error;  // 0: a shutdown is recorded
    bool exitWindows;
    win32::DWORD flags, reason;
  };
  // Expected behaviour by case. The NT family records a shutdown rather than an exit, while the
  // older family records an exit with reason 0 and uses EWX_POWEROFF instead of EWX_SHUTDOWN when
  // powering off. A missing privilege raises ERROR_NOT_ALL_ASSIGNED even though no call fails, and
  // any other failure raises its own code.
  const Case cases[] = {
      {"planned reboot", {}, false, 0, false, win32::EWX_REBOOT, 0x80040001},
      {"power off", {}, true, 0, false, win32::EWX_SHUTDOWN, 0x80040001},
      {"older platform family",
       {.platform = win32::VER_PLATFORM_WIN32_WINDOWS},
       false,
       0,
       true,
       win32::EWX_REBOOT,
       0},
      {"older family powering off",
       {.platform = win32::VER_PLATFORM_WIN32_WINDOWS},
       true,
       0,
       true,
       win32::EWX_POWEROFF,
       0},
      {"privilege not held",
       {.privilegeHeld = false},
       false,
       win32::ERROR_NOT_ALL_ASSIGNED,
       false,
       0,
       0},
      {"token cannot be opened",
       {.failingCall = win32::TokenCall::OpenProcessToken, .callError = 5},
       false,
       5,
       false,
       0,
       0},
      {"privilege look-up fails",
       {.failingCall = win32::TokenCall::LookupPrivilegeValue,
        .callError = win32::ERROR_NO_SUCH_PRIVILEGE},
       false,
       win32::ERROR_NO_SUCH_PRIVILEGE,
       false,
       0,
       0},
      {"adjustment fails",
       {.failingCall = win32::TokenCall::AdjustTokenPrivileges, .callError = 87},
       false,
       87,
       false,
       0,
       0},
      {"shutdown refused", {.shutdownError = 1190}, false, 1190, false, 0, 0},
      {"exit refused",
       {.platform = win32::VER_PLATFORM_WIN32_WINDOWS, .shutdownError = 5},
       false,
       5,
       false,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    win32::SetOsPlatformId(c.setup.platform);
    win32::SetPrivilegeHeld("SeShutdownPrivilege", c.setup.privilegeHeld);
    win32::SetTokenCallFailure(c.setup.failingCall, c.setup.callError);
    win32::SetShutdownFailure(c.setup.shutdownError);
    std::vector<win32::ShutdownRecord> records;
    win32::SetShutdownObserver(
        [&](const win32::ShutdownRecord& record) { records.push_back(record); });
    // Open handles counted before the call must match after it, whether the call succeeds or
    // throws.
    const int handles = win32::OpenHandleCount();
    std::uint32_t raised = 0;
    try {
      EXPECT_EQ(finger::RebootSystem(c.powerOff), win32::TRUE);
    } catch (const Error& error) {
      ASSERT_EQ(error.Layers().size(), 1u);
      raised = error.Layers()[0].code;
      // Every raised layer is expected to have its flag set.
      EXPECT_TRUE(error.Layers()[0].flag);
    }
    EXPECT_EQ(raised, c.error);
    EXPECT_EQ(win32::OpenHandleCount(), handles);
    if (c.error != 0) {
      // A failure must not record any shutdown or exit.
      EXPECT_TRUE(records.empty());
      continue;
    }
    ASSERT_EQ(records.size(), 1u);
    const win32::ShutdownRecord& record = records[0];
    EXPECT_EQ(record.exitWindows, c.exitWindows);
    EXPECT_EQ(record.flags, c.flags);
    EXPECT_EQ(record.reason, c.reason);
    // This machine, no message, no grace period, applications not forced closed.
    EXPECT_EQ(record.machine, std::nullopt);
    EXPECT_EQ(record.message, std::nullopt);
    EXPECT_EQ(record.timeout, 0u);
    EXPECT_EQ(record.flags & win32::EWX_FORCE, 0u);
  }
}

}  // namespace
