// The object protocol: interface lookup, identity, reference words, dying objects, weak references
// and the one lock each live object holds.
#include "object/face_impl.h"

#include <gtest/gtest.h>

#include "counted_probe.h"
#include "infzr2/framework.h"

namespace {

using finger::test::CountedProbe;
using finger::test::CountingLock;
using finger::test::Probe;
using finger::test::TheCounts;
using Counted = CountedProbe<CountingLock>;

// The counters are shared across tests, so each test starts them at zero.
class FaceImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Counts& c = TheCounts();
    c.constructed = c.destroyed = c.locked = c.unlocked = 0;
  }
  using Counts = finger::test::Counts;
};

// Sees the dying object through its weak-reference chain.
class RecordingReference final : public WeakReference {
 public:
  // Counts the notifications and keeps the last argument.
  void AttachObject(BaseFace* object) override {
    ++calls;
    last = object;
  }
  int calls = 0;
  // Non-null sentinel, never dereferenced, so a received null can be told apart from no call.
  BaseFace* last = reinterpret_cast<BaseFace*>(1);
};

// New leaves one reference and takes the lock once. AddRef raises the count to two, the first
// Release lowers it to one with no destruction, and the second destroys the object and unlocks
// once.
TEST_F(FaceImplTest, LiveObjectHoldsOneLockAndDiesOnce) {
  Counted* object = Counted::New();
  EXPECT_EQ(TheCounts().constructed, 1);
  EXPECT_EQ(TheCounts().locked, 1);
  EXPECT_TRUE(object->AddRef());
  object->Release();
  EXPECT_EQ(TheCounts().destroyed, 0);
  object->Release();
  EXPECT_EQ(TheCounts().destroyed, 1);
  EXPECT_EQ(TheCounts().unlocked, 1);
}

TEST_F(FaceImplTest, QueryFace) {
  FacePtr<Probe> object(Counted::New());
  struct Case {
    const wchar_t* id;
    bool answered;
  };
  static constexpr Case kCases[] = {
      {L"IID_Probe", true},  {L"IID_Other", true},        {L"IID_BaseFace", true},
      {L"IID_probe", false}, {L"IID_Mt::Blocker", false}, {L"", false},
  };
  for (int round = 0; round < 2; ++round) {  // the second round uses the cached hashes
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << "round " << round << " id " << c.id);
      BaseFace* face = object->QueryFace(c.id);
      EXPECT_EQ(face != nullptr, c.answered);
      if (face != nullptr) {
        EXPECT_EQ(face->GetIdentity(), object->GetIdentity());
        face->Release();
      }
    }
  }
  // A null id returns the base face with a new reference. It is released before reset, so reset
  // drops the last reference and destroys once.
  BaseFace* self = object->QueryFace(nullptr);
  EXPECT_EQ(self, static_cast<BaseFace*>(object.get()));
  self->Release();
  object.reset();
  EXPECT_EQ(TheCounts().destroyed, 1);
}

TEST_F(FaceImplTest, IdentityIsTheObjectsAddressFromEveryFace) {
  Counted* object = Counted::New();
  FacePtr<BaseFace> other(object->QueryFace(L"IID_Other"));
  // Identity is the object's address whichever face is asked.
  EXPECT_EQ(object->GetIdentity(), reinterpret_cast<std::uintptr_t>(object));
  EXPECT_EQ(other->GetIdentity(), reinterpret_cast<std::uintptr_t>(object));
  object->Release();
}

// A weak reference that, when told of the death, asks the dying object for a face.
class QueryingReference final : public WeakReference {
 public:
  explicit QueryingReference(BaseFace* target) : target_(target) {}
  // Runs inside the death notification. Both calls are expected to refuse: a null face and false.
  void AttachObject(BaseFace*) override {
    askedWhileDying = target_->QueryFace(L"IID_Probe");
    addRefWhileDying = target_->AddRef();
  }
  BaseFace* askedWhileDying = reinterpret_cast<BaseFace*>(1);
  bool addRefWhileDying = true;

 private:
  BaseFace* target_;
};

TEST_F(FaceImplTest, DyingObjectAnswersNullEvenForAMatchingId) {
  Counted* object = Counted::New();
  QueryingReference reference(static_cast<Probe*>(object));
  object->AttachWeakReference(&reference);
  object->Release();
  EXPECT_EQ(reference.askedWhileDying, nullptr);
  EXPECT_FALSE(reference.addRefWhileDying);
  EXPECT_EQ(TheCounts().destroyed, 1);
}

TEST_F(FaceImplTest, WeakReferencesHearTheDeathOnceUnlessDetached) {
  Counted* object = Counted::New();
  RecordingReference first, second, detached;
  object->AttachWeakReference(&first);
  object->AttachWeakReference(&detached);
  object->AttachWeakReference(&second);
  object->DetachWeakReference(&detached);
  object->DetachWeakReference(&detached);  // not in the chain any more: nothing happens
  object->Release();
  EXPECT_EQ(first.calls, 1);
  // The notification passes null, not the dying object.
  EXPECT_EQ(first.last, nullptr);
  EXPECT_EQ(second.calls, 1);
  EXPECT_EQ(detached.calls, 0);
}

TEST_F(FaceImplTest, FrameworkWeakPointerLocksOnlyWhileTheObjectLives) {
  Counted* object = Counted::New();
  {
    infzr2::WeakPtr weak(static_cast<Probe*>(object));
    {
      FacePtr<BaseFace> locked = weak.Lock();
      ASSERT_TRUE(locked);
      // The test's own reference is dropped while locked still holds one. Destruction is expected
      // only when locked leaves its scope.
      object->Release();
      EXPECT_EQ(TheCounts().destroyed, 0);
    }
    EXPECT_EQ(TheCounts().destroyed, 1);
    // After death, Lock yields an empty pointer.
    EXPECT_FALSE(weak.Lock());
  }
  EXPECT_EQ(TheCounts().unlocked, 1);
}

}  // namespace
