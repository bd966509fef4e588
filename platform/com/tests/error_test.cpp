/*
 * Checks the shared error object returned by Err(). Trap runs a callable and reports whether it
 * raised, leaving the number, source and description in Err(). Save and Restore carry one state
 * across a later error, and Get, Put and Call reach the same object late-bound.
 */
#include "com/error.h"

#include <gtest/gtest.h>

namespace com {
namespace {

TEST(ErrorTest, RaiseTrapSaveRestoreAndClear) {
  Err().Clear();
  bool trapped = Trap([] { Err().Raise(16390, "MNetControl.ExecFunc", "conflict"); });
  ASSERT_TRUE(trapped);
  EXPECT_EQ(Err().Number(), 16390);
  EXPECT_EQ(Err().Source(), "MNetControl.ExecFunc");
  EXPECT_EQ(Err().Description(), "conflict");

  ErrorInfo saved = Err().Save();
  Trap([] { Err().Raise(5); });
  EXPECT_EQ(Err().Number(), 5);
  // Raising with only a number fills in the runtime's standard description for it.
  EXPECT_EQ(Err().Description(), "Invalid procedure call or argument");
  Err().Restore(saved);
  EXPECT_EQ(Err().Number(), 16390);

  Err().Clear();
  EXPECT_EQ(Err().Number(), 0);
  EXPECT_EQ(Err().Description(), "");
  EXPECT_FALSE(Trap([] {}));
}

TEST(ErrorTest, IsReachableLateBound) {
  Err().Clear();
  Variant err{Ptr<Dispatch>(&Err())};
  Put(err, "Number", 7);
  Put(err, "HelpContext", 120053);
  Put(err, "HelpFile", "gl.chm");
  EXPECT_EQ(Get(err, "Number").ToLong(), 7);
  EXPECT_EQ(Err().info().help_context, 120053);
  try {
    Call(err, "Raise", 1, "src");
    FAIL();
  } catch (const ComError& e) {
    EXPECT_EQ(e.info().source, "src");
    EXPECT_EQ(Get(err, "Description").ToString(), "Application-defined or object-defined error");
  }
  Call(err, "Clear");
  EXPECT_EQ(Err().Number(), 0);
}

}  // namespace
}  // namespace com
