// The hive's text form: whatever names and data go in must come back, and damaged text is refused.
#include "hive.h"

#include <gtest/gtest.h>

namespace win32::detail {
namespace {

TEST(HiveText, RoundTripsAwkwardNamesAndData) {
  Hive hive;
  HiveKey& key = hive.Root().children["Odd Key %41"];
  key.name = "Odd Key %41";
  key.readOnly = true;
  key.SetValue("", REG_SZ, {'d', 'e', 'f'});
  key.SetValue("line\nbreak and blank", REG_BINARY, {0x00, 0xFF, 0x0A, 0x20});
  key.SetValue("naïve", REG_DWORD, {1, 0, 0, 0});
  key.SetValue("empty", REG_BINARY, {});
  HiveKey& child = key.children["Sub"];
  child.name = "Sub";

  Hive copy;
  ASSERT_TRUE(copy.Parse(hive.Serialize()));
  EXPECT_EQ(copy.Serialize(), hive.Serialize());
  HiveKey* back = copy.Find({"odd key %41"});
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->readOnly);
  ASSERT_EQ(back->values.size(), 4u);
  EXPECT_EQ(back->values[1].name, "line\nbreak and blank");
  EXPECT_EQ(back->values[1].data, (std::vector<std::uint8_t>{0x00, 0xFF, 0x0A, 0x20}));
  EXPECT_EQ(back->values[2].name, "naïve");
  EXPECT_TRUE(back->values[3].data.empty());
  EXPECT_NE(copy.Find({"ODD KEY %41", "sub"}), nullptr);
}

TEST(HiveText, RefusesDamagedText) {
  constexpr const char* kBad[] = {
      "not a hive\n",
      "optdesk-hive 1\nval 1 :name :00\n",          // a value before any key
      "optdesk-hive 1\nkey 2 :A\n",                 // unknown flag
      "optdesk-hive 1\nkey 0 :A\\\\B\n",            // empty key name
      "optdesk-hive 1\nkey 0 A\n",                  // token without its marker
      "optdesk-hive 1\nkey 0 :A\nval x :n :00\n",   // type not a number
      "optdesk-hive 1\nkey 0 :A\nval 1 :n :0\n",    // odd number of hex digits
      "optdesk-hive 1\nkey 0 :A\nval 1 :n :ZZ\n",   // not hex
      "optdesk-hive 1\nkey 0 :A\nval 1 :%4 :00\n",  // cut escape
      "optdesk-hive 1\nkey 0 :A\nval 1 :n :00 extra\n",
      "optdesk-hive 1\nkey 0 :A\nval 99999999999 :n :00\n",
  };
  for (const char* text : kBad) {
    SCOPED_TRACE(text);
    Hive hive;
    EXPECT_FALSE(hive.Parse(text));
    EXPECT_TRUE(hive.Root().children.empty());
  }
}

TEST(HiveText, EmptyTextIsAnEmptyHive) {
  Hive hive;
  EXPECT_TRUE(hive.Parse(""));
  EXPECT_TRUE(hive.Root().children.empty());
}

TEST(HiveKeyPath, SplitsAndRejectsEmptyParts) {
  EXPECT_EQ(SplitKeyPath("A\\B"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(SplitKeyPath(""), std::vector<std::string>{});
  EXPECT_FALSE(SplitKeyPath("\\A"));
  EXPECT_FALSE(SplitKeyPath("A\\"));
  EXPECT_FALSE(SplitKeyPath(std::string(256, 'k')));
}

}  // namespace
}  // namespace win32::detail
