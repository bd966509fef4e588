// Kernel calls: the pinned tick count, the run-time loaded "Kernel32", version strings and pages.
#include "win32/kernel.h"

#include <gtest/gtest.h>

#include <vector>

#include "win32/module.h"
#include "win32/prsht.h"
#include "win32/version.h"

namespace win32 {
namespace {

// 0xFFFFFFF0 is just below the DWORD wrap; after the pin is released, the real count applies
// again.
TEST(TickCount, CanBePinnedAndReleased) {
  SetTickCountForTesting(0xFFFFFFF0u);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
  SetTickCountForTesting(std::nullopt);
  DWORD first = GetTickCount();
  Sleep(5);
  // The difference is cast to signed, so a wrap between the two reads still gives the small gap:
  // 0xFFFFFFFE followed by 0x4 is 6.
  EXPECT_GE(static_cast<std::int32_t>(GetTickCount() - first), 5);
}

TEST(Kernel32, SessionOfThisProcessThroughTheLoadedEntry) {
  HMODULE kernel = LoadLibraryEx("Kernel32.dll", 0);
  ASSERT_NE(kernel, nullptr);
  using Entry = BOOL (*)(DWORD, DWORD*);
  // The session call is reached only through the loaded module's entry, the way a caller that
  // loads it at run time would.
  auto entry = reinterpret_cast<Entry>(GetProcAddress(kernel, "ProcessIdToSessionId"));
  ASSERT_NE(entry, nullptr);
  SetProcessSessionId(7);
  DWORD session = 0;
  EXPECT_EQ(entry(GetCurrentProcessId(), &session), TRUE);
  EXPECT_EQ(session, 7u);
  // Any process other than this one is refused.
  EXPECT_EQ(entry(GetCurrentProcessId() + 1, &session), FALSE);
  // While the session is unreadable, the call fails with ERROR_ACCESS_DENIED; readability is
  // restored before the remaining checks.
  SetProcessSessionIdReadable(false);
  EXPECT_EQ(entry(GetCurrentProcessId(), &session), FALSE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  SetProcessSessionIdReadable(true);
  EXPECT_EQ(GetProcAddress(kernel, "NoSuchEntry"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(FreeLibrary(kernel), TRUE);
  EXPECT_EQ(LoadLibraryEx("/nonexistent/libnothing.so", 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(VersionResource, ReadsExportedStrings) {
  HMODULE module = LoadLibraryEx(WIN32_VERSION_MODULE, 0);
  ASSERT_NE(module, nullptr);
  // The test module exports the key "InfraClassFactory" with value "1"; a key it lacks gives
  // nullopt.
  EXPECT_EQ(GetVersionString(module, "InfraClassFactory"), "1");
  EXPECT_EQ(GetVersionString(module, "ProductName"), std::nullopt);
  FreeLibrary(module);
}

std::vector<std::string> released;
// Records each page title on PSPCB_RELEASE.
unsigned OnPage(void*, unsigned message, PROPSHEETPAGE* page) {
  if (message == PSPCB_RELEASE) released.push_back(page->pszTitle);
  return 1;
}

TEST(PropertySheetPage, DestroyTellsTheMakerOnce) {
  released.clear();
  PROPSHEETPAGE record;
  record.dwFlags = PSP_USECALLBACK | PSP_USETITLE;
  record.pszTitle = "General";
  record.pfnCallback = &OnPage;
  HPROPSHEETPAGE page = CreatePropertySheetPage(record);
  ASSERT_NE(GetPropertySheetPage(page), nullptr);
  EXPECT_EQ(DestroyPropertySheetPage(page), TRUE);
  // A second destroy of the same page fails and does not call the callback again.
  EXPECT_EQ(DestroyPropertySheetPage(page), FALSE);
  EXPECT_EQ(released, std::vector<std::string>{"General"});
}

}  // namespace
}  // namespace win32
