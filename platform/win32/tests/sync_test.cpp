// Named semaphores, shared by name between handles and processes of one registry root.
#include "win32/sync.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "registry_fixture.h"

namespace win32 {
namespace {

using SemaphoreTest = test::RegistryFixture;

TEST_F(SemaphoreTest, HandlesOfOneNameShareTheCount) {
  // Snapshot of the open handles, compared at the end to show that each handle made here was
  // closed.
  const int handles = OpenHandleCount();
  HANDLE first = CreateSemaphore(nullptr, 1, 1, "00000001::VSZR::TrayLock");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  // A second create with a name already in use still returns its own handle, reports
  // ERROR_ALREADY_EXISTS and shares the first handle's count.
  HANDLE second = CreateSemaphore(nullptr, 1, 1, "00000001::VSZR::TrayLock");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE opened = OpenSemaphore(SEMAPHORE_ALL_ACCESS, FALSE, "00000001::VSZR::TrayLock");
  ASSERT_NE(opened, nullptr);

  // The count goes from 1 to 0 through the first handle, so the other two handles time out, even
  // with a 10 ms wait.
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(opened, 10), WAIT_TIMEOUT);
  LONG previous = -1;
  // Releasing through another handle shows 0 as the previous count and brings the count to 1. A
  // second release would pass the maximum of 1, so it fails.
  EXPECT_TRUE(ReleaseSemaphore(second, 1, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_FALSE(ReleaseSemaphore(opened, 1, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);

  // Another name is another semaphore.
  HANDLE other = CreateSemaphore(nullptr, 1, 1, "00000002::VSZR::TrayLock");
  EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_OBJECT_0);
  // Taking the other name's count left this one untouched, and the release above had brought it
  // back to 1.
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);

  for (HANDLE handle : {first, second, opened, other}) EXPECT_TRUE(CloseHandle(handle));
  // Each handle closes once; a second close of the same handle is refused.
  EXPECT_FALSE(CloseHandle(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenHandleCount(), handles);
}

TEST_F(SemaphoreTest, NamesThatGiveNoSemaphore) {
  struct Case {
    const char* name;
    std::string semaphore;
    bool prepareOtherObject;
    DWORD error;
  };
  const Case cases[] = {
      {"nothing to open", "missing", false, ERROR_FILE_NOT_FOUND},
      {"another object holds the name", "Global\\taken", true, ERROR_INVALID_HANDLE},
      {"empty name", "", false, ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Creates a directory under the name, with the backslash written as %5C, so another object
    // already holds that name. The directory stays for the later cases, which use other names.
    if (c.prepareOtherObject)
      std::filesystem::create_directories(root_ / "objects" / "Global%5Ctaken");
    EXPECT_EQ(c.prepareOtherObject ? CreateSemaphore(nullptr, 1, 1, c.semaphore)
                                   : OpenSemaphore(SEMAPHORE_ALL_ACCESS, FALSE, c.semaphore),
              nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// A count another process takes is taken for this one too, and the name belongs to the run's
// registry root: a fresh root starts with a free count.
TEST_F(SemaphoreTest, SharedBetweenProcessesOfOneRoot) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HANDLE held = CreateSemaphore(nullptr, 1, 1, "00000001::VSZR::TrayLock");
    // _exit ends the child without running the parent's test framework on the way out. The status
    // tells whether the child got a handle and took the count, which it never gives back.
    _exit(held != nullptr && WaitForSingleObject(held, 0) == WAIT_OBJECT_0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  HANDLE here = CreateSemaphore(nullptr, 1, 1, "00000001::VSZR::TrayLock");
  // The child's take outlived the child, so the count is still 0 here.
  EXPECT_EQ(WaitForSingleObject(here, 0), WAIT_TIMEOUT);
  CloseHandle(here);

  // Under a different root the same name gives a new semaphore with its initial count.
  RegSetRoot(root_ / "next-run");
  HANDLE fresh = CreateSemaphore(nullptr, 1, 1, "00000001::VSZR::TrayLock");
  EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_OBJECT_0);
  CloseHandle(fresh);
}

}  // namespace
}  // namespace win32
