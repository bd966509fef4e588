// Named semaphores as the tray lock uses them: create or open, a zero-timeout test, give back.
#include <string>

#include "conformance/check.h"
#include "conformance/seam.h"

using namespace seam;

namespace {

// Names of their own for each case, so that the cases never meet.
std::string Name(const char* which) { return std::string("OptdeskConformance::") + which; }

}  // namespace

CONF_TEST(semaphore, CreateThenOpenTheExisting) {
  SetLastError(1234);
  Handle first = CreateSemaphore(1, 1, Name("Create"));
  CHECK(first != 0);
  CHECK_EQ(LastError(), 0u);
  // A second create opens the same object, whatever counts it asks for.
  Handle second = CreateSemaphore(0, 5, Name("Create"));
  CHECK(second != 0);
  CHECK_EQ(LastError(), static_cast<Dword>(kAlreadyExists));
  CHECK_EQ(WaitForSingleObject(second, 0), kWaitObject0);
  CHECK_EQ(WaitForSingleObject(first, 0), kWaitTimeout);
  Long previous = -1;
  CHECK(ReleaseSemaphore(first, 1, &previous));
  CHECK_EQ(previous, 0);
  CHECK(!ReleaseSemaphore(second, 1, nullptr));
  CHECK_EQ(LastError(), static_cast<Dword>(kTooManyPosts));
  Handle opened = OpenSemaphore(Name("Create"));
  CHECK(opened != 0);
  CHECK(CloseHandle(opened));
  CHECK(CloseHandle(second));
  CHECK(CloseHandle(first));
}

CONF_TEST(semaphore, OpenMissingIsFileNotFound) {
  CHECK_EQ(OpenSemaphore(Name("Missing")), Handle{0});
  CHECK_EQ(LastError(), static_cast<Dword>(kFileNotFound));
}

CONF_TEST(semaphore, TrayLockTest) {
  // The tray lock: count 1 of 1, taken and given back at once by whoever tests it.
  const std::string name = "00000001::VSZR::TrayLock";
  Handle lock = CreateSemaphore(1, 1, name);
  CHECK(lock != 0);
  CHECK_EQ(WaitForSingleObject(lock, 0), kWaitObject0);
  CHECK(ReleaseSemaphore(lock, 1, nullptr));
  // Someone else holding the count: the test finds it taken and gives nothing back.
  Handle holder = CreateSemaphore(1, 1, name);
  CHECK_EQ(WaitForSingleObject(holder, 0), kWaitObject0);
  CHECK_EQ(WaitForSingleObject(lock, 0), kWaitTimeout);
  CHECK_EQ(WaitForSingleObject(lock, 20), kWaitTimeout);
  CHECK(ReleaseSemaphore(holder, 1, nullptr));
  CHECK_EQ(WaitForSingleObject(lock, 0), kWaitObject0);
  CHECK(ReleaseSemaphore(lock, 1, nullptr));
  // Another session's lock has another name and is another object.
  Handle other = CreateSemaphore(1, 1, "00000002::VSZR::TrayLock");
  CHECK_EQ(LastError(), 0u);
  CHECK_EQ(WaitForSingleObject(holder, 0), kWaitObject0);
  CHECK_EQ(WaitForSingleObject(other, 0), kWaitObject0);
  CloseHandle(other);
  CloseHandle(holder);
  CloseHandle(lock);
}

CONF_TEST(semaphore, CountsAndLimits) {
  struct Row {
    const char* label;
    Long initial, maximum;
    bool created;
  };
  const Row rows[] = {
      {"initial 0 of 1", 0, 1, true},         {"initial 3 of 3", 3, 3, true},
      {"initial above maximum", 2, 1, false}, {"maximum 0", 0, 0, false},
      {"negative initial", -1, 1, false},     {"negative maximum", 0, -1, false},
  };
  for (const Row& row : rows) {
    conformance::Trace trace(row.label);
    Handle handle = CreateSemaphore(row.initial, row.maximum, Name(row.label));
    CHECK_EQ(handle != 0, row.created);
    if (!row.created) {
      CHECK_EQ(LastError(), static_cast<Dword>(kInvalidParameter));
      continue;
    }
    for (Long i = 0; i < row.initial; ++i) CHECK_EQ(WaitForSingleObject(handle, 0), kWaitObject0);
    CHECK_EQ(WaitForSingleObject(handle, 0), kWaitTimeout);
    CloseHandle(handle);
  }
}

CONF_TEST(semaphore, ReleaseErrors) {
  Handle handle = CreateSemaphore(1, 3, Name("Release"));
  Long previous = -1;
  CHECK(!ReleaseSemaphore(handle, 3, &previous));
  CHECK_EQ(LastError(), static_cast<Dword>(kTooManyPosts));
  CHECK_EQ(previous, -1);  // untouched on failure
  CHECK(ReleaseSemaphore(handle, 2, &previous));
  CHECK_EQ(previous, 1);
  CHECK(!ReleaseSemaphore(handle, 1, nullptr));
  CHECK_EQ(LastError(), static_cast<Dword>(kTooManyPosts));
  // A negative count is refused (with ERROR_INVALID_PARAMETER on Windows, with
  // ERROR_TOO_MANY_POSTS under Wine, which also takes a count of 0 that Windows refuses).
  CHECK(!ReleaseSemaphore(handle, -1, nullptr));
  CHECK(CloseHandle(handle));
  CHECK(!ReleaseSemaphore(handle, 1, nullptr));
  CHECK_EQ(LastError(), static_cast<Dword>(kInvalidHandle));
  CHECK_EQ(WaitForSingleObject(handle, 0), kWaitFailed);
  CHECK_EQ(LastError(), static_cast<Dword>(kInvalidHandle));
  CHECK(!CloseHandle(handle));
  CHECK_EQ(LastError(), static_cast<Dword>(kInvalidHandle));
}

CONF_TEST(semaphore, LocalPrefixNamesTheSameObject) {
  Handle plain = CreateSemaphore(1, 1, Name("Local"));
  Handle local = CreateSemaphore(1, 1, "Local\\" + Name("Local"));
  CHECK(local != 0);
  CHECK_EQ(LastError(), static_cast<Dword>(kAlreadyExists));
  CHECK_EQ(WaitForSingleObject(local, 0), kWaitObject0);
  CHECK_EQ(WaitForSingleObject(plain, 0), kWaitTimeout);
  CloseHandle(local);
  CloseHandle(plain);
}

CONF_TEST(semaphore, GlobalPrefixNamesAnotherObject) {
  Handle plain = CreateSemaphore(1, 1, Name("Global"));
  Handle global = CreateSemaphore(1, 1, "Global\\" + Name("Global"));
  CHECK(global != 0);
  CHECK_EQ(LastError(), 0u);
  CHECK_EQ(WaitForSingleObject(global, 0), kWaitObject0);
  CHECK_EQ(WaitForSingleObject(plain, 0), kWaitObject0);
  CloseHandle(global);
  CloseHandle(plain);
}

CONF_TEST(semaphore, BackslashOutsideThePrefixIsRefused) {
  CHECK_EQ(CreateSemaphore(1, 1, "Nowhere\\" + Name("Slash")), Handle{0});
  CHECK_EQ(LastError(), 3u);  // ERROR_PATH_NOT_FOUND
}
