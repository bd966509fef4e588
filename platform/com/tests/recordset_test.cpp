/*
 * Checks a Recordset built from field names and rows, reached late-bound through Get and Call.
 * Field lookup takes a name in any case, or an index. MoveNext walks to EOF, and past EOF both
 * moving and reading a field throw 3021, while an unknown field name throws 3265. An empty row set
 * starts at EOF.
 */
#include "com/recordset.h"

#include <gtest/gtest.h>

#include "com/error.h"

namespace com {
namespace {

TEST(RecordsetTest, WalksRowsByNamedFields) {
  Variant rs(MakePtr<Recordset>(std::vector<std::string>{"FReadonly", "FLevel"},
                                std::vector<std::vector<Variant>>{{1, Variant::Null()}, {0, 8}}));
  EXPECT_EQ(Get(rs, "RecordCount").ToLong(), 2);
  EXPECT_FALSE(Get(rs, "EOF").ToBool());
  EXPECT_TRUE(Get(Get(rs, "Fields", "flevel"), "Value").IsNull());
  EXPECT_EQ(Get(Get(rs, "Fields", 0), "Name").ToString(), "FReadonly");
  Call(rs, "MoveNext");
  EXPECT_EQ(Get(rs, "Collect", "FLevel").ToLong(), 8);
  Call(rs, "MoveNext");
  EXPECT_TRUE(Get(rs, "EOF").ToBool());
  // The unary plus turns each capture-less lambda into a function pointer, so both have one type
  // in the initializer list.
  for (auto call : {+[](const Variant& r) { Call(r, "MoveNext"); },
                    +[](const Variant& r) { Get(r, "Collect", "FLevel"); }}) {
    try {
      call(rs);
      ADD_FAILURE();
    } catch (const ComError& e) {
      EXPECT_EQ(e.number(), 3021);
    }
  }
  Call(rs, "MoveFirst");
  try {
    Get(rs, "Fields", "Nope");
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.number(), 3265);
  }
}

TEST(RecordsetTest, EmptyResultStartsAtEnd) {
  Variant rs(
      MakePtr<Recordset>(std::vector<std::string>{"A"}, std::vector<std::vector<Variant>>{}));
  EXPECT_TRUE(Get(rs, "EOF").ToBool());
  EXPECT_EQ(Get(rs, "RecordCount").ToLong(), 0);
}

}  // namespace
}  // namespace com
