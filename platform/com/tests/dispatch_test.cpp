/*
 * Tests late-bound access through the dispatch layer. The Account class registers a property, a
 * method, an indexed property and a throwing method by name, and the tests reach them with Get,
 * Put and Call on a Variant that holds the object. A Counts record, shared by pointer, counts
 * constructions and destructions, so a test can check that copies of the Variant share one object
 * that dies once. The error test maps each failing call to the number its ComError carries. The
 * last test checks QueryInterface answers and Guid parsing and formatting.
 */
#include "com/dispatch.h"

#include <gtest/gtest.h>

#include "com/error.h"

namespace com {
namespace {

// Counts lifetimes so the tests can prove each object dies exactly once.
struct Counts {
  // Stays at 1 however many Variants copy the reference to the object.
  int made = 0;
  int died = 0;
};

class Account final : public AutoObject {
 public:
  explicit Account(Counts* counts) : AutoObject("Account"), counts_(counts) {
    ++counts_->made;
    DefineProperty(
        "Number", [this](Args&) { return Variant(number_); },
        [this](Args&, const Variant& v) { number_ = v.ToString(); });
    // The second argument is read only after Has(1), so an omitted argument and an explicit
    // Variant::Missing both give "(none)", while "a","b" gives "a+b".
    DefineMethod("Describe", [](Args& a) {
      std::string r = a[0].ToString();
      r += a.Has(1) ? "+" + a[1].ToString() : "(none)";
      return Variant(r);
    });
    // Cell takes two index arguments. The getter combines them as first*10+second, so 2,3 gives
    // 23. The setter stores the first index plus the assigned value, so the last Put argument is
    // the value and the ones before it are indices.
    DefineProperty(
        "Cell", [this](Args& a) { return Variant(a[0].ToLong() * 10 + a[1].ToLong()); },
        [this](Args& a, const Variant& v) { cell_ = a[0].ToLong() + v.ToLong(); });
    // Throws its own number, which the error test expects to come through Call unchanged.
    DefineMethod("Fail", [](Args&) -> Variant { throw ComError(5, "bad", "Account.Fail"); });
  }
  // Public only so a test can read what the Cell setter stored.
  int cell_ = 0;

 private:
  // The destructor is private, so only the reference-counted release can end the object; the
  // static_assert below checks this at compile time.
  ~Account() override { ++counts_->died; }
  Counts* counts_;
  std::string number_ = "1001";
};

static_assert(!std::is_destructible_v<Account>, "counted objects die only through Release");

// Names match regardless of case: "number", "NUMBER" and "Number" all reach the same property.
TEST(DispatchTest, CallsMembersByNameIgnoringCase) {
  Counts counts;
  {
    Variant obj(MakePtr<Account>(&counts));
    EXPECT_EQ(Get(obj, "number").ToString(), "1001");
    Put(obj, "NUMBER", "2002");
    EXPECT_EQ(Get(obj, "Number").ToString(), "2002");
    EXPECT_EQ(Call(obj, "Describe", "a").ToString(), "a(none)");
    EXPECT_EQ(Call(obj, "Describe", "a", "b").ToString(), "a+b");
    EXPECT_EQ(Call(obj, "Describe", "a", Variant::Missing()).ToString(), "a(none)");
    EXPECT_EQ(Get(obj, "Cell", 2, 3).ToLong(), 23);
    Put(obj, "Cell", 4, 5);
    // 4 + 5 = 9: the setter adds the first index to the assigned value.
    EXPECT_EQ(static_cast<Account*>(obj.ToObject().get())->cell_, 9);
    // Copying the Variant shares the object rather than constructing another, so made stays 1 and
    // died reaches 1 only after both Variants leave the scope.
    Variant copy = obj;
    EXPECT_EQ(counts.made, 1);
  }
  EXPECT_EQ(counts.died, 1);
}

// Each case must throw a ComError with the listed number, and an error thrown by the member itself
// must keep its own number through Call.
TEST(DispatchTest, ReportsTheRuntimeErrors) {
  Counts counts;
  Variant obj(MakePtr<Account>(&counts));
  struct Case {
    const char* name;
    std::function<void()> call;
    int number;
  };
  const Case cases[] = {
      {"unknown member", [&] { Call(obj, "Nope"); }, 438},
      {"put on a method", [&] { Put(obj, "Describe", 1); }, 450},
      {"Nothing", [&] { Call(Variant::Nothing(), "Number"); }, 91},
      {"not an object", [&] { Call(Variant(3), "Number"); }, 424},
      {"member's own", [&] { Call(obj, "Fail"); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      // Reached only if the call returned without throwing.
      ADD_FAILURE() << "no error";
    } catch (const ComError& e) {
      EXPECT_EQ(e.number(), c.number);
    }
  }
}

TEST(DispatchTest, AnswersOnlyItsInterfaces) {
  Counts counts;
  Ptr<Account> obj = MakePtr<Account>(&counts);
  void* out = nullptr;
  ASSERT_EQ(obj->QueryInterface(IID_IDispatch, &out), S_OK);
  // Adopt takes over the reference that QueryInterface added and drops it at the end of the
  // statement, so the counts stay balanced.
  Ptr<Dispatch>::Adopt(static_cast<Dispatch*>(out));
  // A refused interface also leaves out set to null.
  EXPECT_EQ(obj->QueryInterface(IID_IClassFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // Parse accepts lower-case hex, and ToString writes upper case.
  EXPECT_EQ(MakeGuid("{99a43da1-e3df-11d5-9fa2-00e04c54b3b6}").ToString(),
            "{99A43DA1-E3DF-11D5-9FA2-00E04C54B3B6}");
  // A final group one digit short and a wrong separator both make Parse fail.
  EXPECT_FALSE(Guid::Parse("{99A43DA1-E3DF-11D5-9FA2-00E04C54B3B}"));
  EXPECT_FALSE(Guid::Parse("99A43DA1xE3DF-11D5-9FA2-00E04C54B3B6"));
}

}  // namespace
}  // namespace com
