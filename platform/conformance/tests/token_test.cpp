// The process token as the reboot path uses it: open, look the privilege up, enable it.
#include "conformance/check.h"
#include "conformance/seam.h"

using namespace seam;

// Each name is looked up and the LUID's low part is compared with the row's number, while the high
// part must be 0. The lower-case row expects the same 19 as the mixed-case one, so the lookup is
// expected to ignore case.
CONF_TEST(token, PrivilegesLookedUpByName) {
  struct Row {
    const char* name;
    Dword low;
  };
  const Row rows[] = {
      {"SeShutdownPrivilege", 19}, {"seshutdownprivilege", 19},     {"SeCreateTokenPrivilege", 2},
      {"SeTcbPrivilege", 7},       {"SeChangeNotifyPrivilege", 23},
  };
  for (const Row& row : rows) {
    conformance::Trace trace(row.name);
    Luid luid;
    CHECK(LookupPrivilegeValue(row.name, &luid));
    CHECK_EQ(luid.low, row.low);
    CHECK_EQ(luid.high, 0);
  }
  Luid luid;
  // A name the system does not know makes the lookup fail with kNoSuchPrivilege.
  CHECK(!LookupPrivilegeValue("SeNoSuchPrivilege", &luid));
  CHECK_EQ(LastError(), static_cast<Dword>(kNoSuchPrivilege));
}

CONF_TEST(token, EnablingAPrivilegeNotHeldSucceedsWithNotAllAssigned) {
  Handle token = 0;
  CHECK(OpenProcessToken(CurrentProcess(), kTokenAdjustPrivileges | kTokenQuery, &token));
  Luid luid;
  // No token of an ordinary process holds the right to make tokens.
  CHECK(LookupPrivilegeValue("SeCreateTokenPrivilege", &luid));
  // The code is preset so the check below proves the adjust call wrote kNotAllAssigned itself. A
  // success return alone does not show that the privilege was enabled.
  SetLastError(1234);
  CHECK(AdjustTokenPrivilege(token, luid, kPrivilegeEnabled));
  CHECK_EQ(LastError(), static_cast<Dword>(kNotAllAssigned));
  CHECK(CloseHandle(token));
}

CONF_TEST(token, EnablingTheShutdownPrivilegeClearsTheLastError) {
  Handle token = 0;
  CHECK(OpenProcessToken(CurrentProcess(), kTokenAdjustPrivileges | kTokenQuery, &token));
  Luid luid;
  CHECK(LookupPrivilegeValue("SeShutdownPrivilege", &luid));
  // With the code preset to 1234, the check below proves that a successful enable clears it to 0.
  SetLastError(1234);
  CHECK(AdjustTokenPrivilege(token, luid, kPrivilegeEnabled));
  CHECK_EQ(LastError(), 0u);
  // Attributes 0 turns the privilege off again, leaving the process token as it was before the
  // test.
  CHECK(AdjustTokenPrivilege(token, luid, 0));
  CHECK(CloseHandle(token));
}

CONF_TEST(token, BadHandles) {
  Handle token = 0;
  // A zero process handle and a zero token handle are each refused with kInvalidHandle. Luid{19,
  // 0} is the shutdown privilege's value from the lookup table above.
  CHECK(!OpenProcessToken(0, kTokenQuery, &token));
  CHECK_EQ(LastError(), static_cast<Dword>(kInvalidHandle));
  CHECK(!AdjustTokenPrivilege(0, Luid{19, 0}, kPrivilegeEnabled));
  CHECK_EQ(LastError(), static_cast<Dword>(kInvalidHandle));
}

CONF_TEST(token, ElevationIsADword) {
  Handle token = 0;
  CHECK(OpenProcessToken(CurrentProcess(), kTokenQuery, &token));
  // The 7 cannot be a valid answer, so the check below proves the call overwrote it. A 4-byte
  // buffer succeeds, while a 2-byte one fails with kInsufficientBuffer.
  Dword elevated = 7;
  CHECK(GetTokenElevation(token, 4, &elevated));
  CHECK(elevated == 0 || elevated == 1);
  CHECK(!GetTokenElevation(token, 2, &elevated));
  CHECK_EQ(LastError(), static_cast<Dword>(kInsufficientBuffer));
  CloseHandle(token);
}
