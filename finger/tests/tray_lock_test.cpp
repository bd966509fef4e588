// The tray lock: its name per session, and what the test says when the count is free, held by
// another component of the session, or when no semaphore can be had under the name at all.
#include "run/tray_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "registry_fixture.h"
#include "run/errors.h"
#include "win32/sync.h"

namespace {

using TrayLockTest = win32::test::RegistryFixture;

std::optional<Error> Tested() {
  finger::TrayLock lock;
  try {
    lock.Test();
  } catch (const Error& error) {
    return error;
  }
  return std::nullopt;
}

TEST(TrayLockName, CarriesTheSessionInEightHexDigits) {
  EXPECT_EQ(finger::TrayLock::Name(0), "00000000::VSZR::TrayLock");
  EXPECT_EQ(finger::TrayLock::Name(0x1A2B), "00001A2B::VSZR::TrayLock");
  EXPECT_EQ(finger::TrayLock::Name(0xFFFFFFFF), "FFFFFFFF::VSZR::TrayLock");
}

TEST_F(TrayLockTest, FreeTakenOrNoSemaphore) {
  win32::SetProcessSessionId(3);
  const int handles = win32::OpenHandleCount();

  // Free: the test takes the count and gives it back at once.
  EXPECT_EQ(Tested(), std::nullopt);
  EXPECT_EQ(Tested(), std::nullopt);

  // Held by another component of this session: busy, without a text.
  win32::HANDLE other = win32::CreateSemaphore(nullptr, 1, 1, finger::TrayLock::Name(3));
  ASSERT_EQ(win32::WaitForSingleObject(other, 0), win32::WAIT_OBJECT_0);
  std::optional<Error> busy = Tested();
  ASSERT_TRUE(busy);
  ASSERT_EQ(busy->Layers().size(), 1u);
  EXPECT_EQ(busy->Layers()[0].code, finger::kTrayLockTaken);
  EXPECT_EQ(busy->Layers()[0].text, L"");
  // Held in another session: not this session's business.
  win32::SetProcessSessionId(4);
  EXPECT_EQ(Tested(), std::nullopt);
  win32::ReleaseSemaphore(other, 1, nullptr);
  win32::CloseHandle(other);

  // Something else holds the name: the system's error says so instead of a silent "busy".
  std::filesystem::create_directories(root_ / "objects" / finger::TrayLock::Name(5));
  win32::SetProcessSessionId(5);
  std::optional<Error> failed = Tested();
  ASSERT_TRUE(failed);
  ASSERT_EQ(failed->Layers().size(), 1u);
  EXPECT_EQ(failed->Layers()[0].code, win32::ERROR_INVALID_HANDLE);
  EXPECT_EQ(failed->Layers()[0].text, L"The handle is invalid.");
  EXPECT_TRUE(failed->Layers()[0].flag);

  EXPECT_EQ(win32::OpenHandleCount(), handles);
}

}  // namespace
