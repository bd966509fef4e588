// A process where infzr2 cannot be found by any rule: the first call that needs it gets the
// loader's failure, and the language falls back to the user's default.
#include <gtest/gtest.h>

#include "module/infra.h"
#include "nls/language.h"
#include "registry_fixture.h"

namespace {

using DelayLoadTest = win32::test::RegistryFixture;

TEST_F(DelayLoadTest, FirstCallerGetsTheFailureAndLanguageFallsBack) {
  win32::SetUserDefaultUILanguage(0x0407);
  EXPECT_EQ(finger::CurrentLanguage(), 0x0407);
  try {
    finger::infra::GetSimpleStringHash(L"IID_BaseFace");
    FAIL() << "infzr2 was found";
  } catch (const finger::DelayLoadFailure& failure) {
    EXPECT_STREQ(failure.what(), "delayed load of infzr2: cannot load libinfzr2.so");
  }
  EXPECT_THROW(finger::infra::OpenProperties(L"x", true), finger::DelayLoadFailure);
}

}  // namespace
