// Errors, system texts and the string hash.
#include "infzr2/error.h"

#include <gtest/gtest.h>

#include "framework_api.h"

namespace {

// The error starts with one layer for code 5. The added internal layer becomes Layers()[1].
// HasCode finds both codes, so it looks through every layer and not only the newest one.
TEST(Error, LayersCodesAndText) {
  Error error(5, L"Access is denied.", true);
  // The single %s takes the first entry of the argument list. The text around it, "-notnum"
  // included, is kept as written.
  error.AddInternalErrorLayerV(L"policy '%s'-notnum", kInternalErrorCode, L"optdesk",
                               {L"showsystemsettings"});
  EXPECT_TRUE(error.HasCode(5));
  EXPECT_TRUE(error.HasCode(kInternalErrorCode));
  EXPECT_FALSE(error.HasCode(0xE7210002));
  EXPECT_EQ(error.Layers()[1].text, L"policy 'showsystemsettings'-notnum");
  // Format puts the newest layer first, prefixed with "Internal error" and its tag in parentheses,
  // then the older layer's text on its own line.
  EXPECT_EQ(error.Format(),
            L"Internal error (optdesk): policy 'showsystemsettings'-notnum\nAccess is denied.");
  // Clear drops all layers, after which HasLayers is false and Format has nothing to print.
  error.Clear();
  EXPECT_FALSE(error.HasLayers());
  EXPECT_EQ(error.Format(), L"");
}

TEST(Error, MissingArgumentsLeaveTheirPlaceEmpty) {
  // The format has two %s placeholders but only one argument. The second placeholder is filled
  // with nothing instead of raising.
  Error error = InternalError(L"Cast<%s> of %s", L"systemvi", {L"IID_Object::Factory"});
  EXPECT_EQ(error.Layers()[0].text, L"Cast<IID_Object::Factory> of ");
}

TEST(SystemError, AnswersByBufferSize) {
  wchar_t buffer[64];
  // The size is passed in bytes, not characters. Four wide characters cannot hold the text, so
  // that call returns 0. An unknown code returns a negative value and leaves the buffer empty.
  EXPECT_GT(WcsTraits_SystemError_2_zr2(buffer, sizeof buffer, 5), 0);
  EXPECT_STREQ(buffer, L"Access is denied.");
  EXPECT_EQ(WcsTraits_SystemError_2_zr2(buffer, 4 * sizeof(wchar_t), 5), 0);
  EXPECT_LT(WcsTraits_SystemError_2_zr2(buffer, sizeof buffer, 0xDEAD), 0);
  EXPECT_STREQ(buffer, L"");
}

TEST(SimpleStringHash, StableAndDistinguishing) {
  // Equal texts must hash equally and these two must differ. A null pointer hashes the same as an
  // empty text.
  EXPECT_EQ(GetSimpleStringHash_2_zr2(L"IID_BaseFace"), GetSimpleStringHash_2_zr2(L"IID_BaseFace"));
  EXPECT_NE(GetSimpleStringHash_2_zr2(L"IID_BaseFace"),
            GetSimpleStringHash_2_zr2(L"IID_Object::Factory"));
  EXPECT_EQ(GetSimpleStringHash_2_zr2(nullptr), GetSimpleStringHash_2_zr2(L""));
}

TEST(CreateObject, UnknownClassOrInterfaceRaises) {
  // Both an unknown class, and a known class asked for an interface it does not give, throw Error.
  // The same class asked for its own interface succeeds.
  EXPECT_THROW(Object_CreateObject_2_zr2(L"CID_Nothing", L"IID_BaseFace"), Error);
  EXPECT_THROW(Object_CreateObject_2_zr2(L"CID_Object::Manager", L"IID_Mt::Blocker"), Error);
  FacePtr<BaseFace> manager = Create<BaseFace>(L"CID_Object::Manager", L"IID_Object::Manager");
  EXPECT_TRUE(manager);
}

TEST(SystemMain, HandlesCountRunningModules) {
  // Each start with state 1 returns a distinct handle. Each handle is then ended separately with
  // state 2.
  void* first = Object_SystemMain_2_zr2(1, nullptr);
  void* second = Object_SystemMain_2_zr2(1, nullptr);
  EXPECT_NE(first, second);
  Object_SystemMain_2_zr2(2, first);
  Object_SystemMain_2_zr2(2, second);
}

}  // namespace
