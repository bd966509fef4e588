/*
 * Test double for FaceImpl: CountedProbe exposes the Probe and Other faces and bumps shared atomic
 * counters from its constructor, its destructor and, with CountingLock as policy, from Lock and
 * Unlock. Every instance, whatever its LockPolicy, shares one Counts that is never reset, so tests
 * must compare differences.
 */
#pragma once
// A tiny counted class on the module's object protocol that counts what happens to it:
// constructions, destructions and the locks its policy takes.
#include <atomic>
#include <span>

#include "object/face_impl.h"

namespace finger::test {

class Probe : public BaseFace {
 public:
  virtual int Value() = 0;

 protected:
  // Protected and non-virtual, so a Probe pointer cannot be deleted directly.
  ~Probe() = default;
};

class Other : public BaseFace {
 protected:
  ~Other() = default;
};

struct Counts {
  std::atomic<int> constructed{0};
  std::atomic<int> destroyed{0};
  std::atomic<int> locked{0};
  std::atomic<int> unlocked{0};
};

inline Counts& TheCounts() {
  static Counts counts;
  return counts;
}

struct CountingLock {
  static void Lock() { ++TheCounts().locked; }
  static void Unlock() { ++TheCounts().unlocked; }
};

template <class LockPolicy>
class CountedProbe final : public FaceImpl<CountedProbe<LockPolicy>, LockPolicy, Probe, Other> {
 public:
  static std::span<FaceEntry<CountedProbe>> Faces() {
    static FaceEntry<CountedProbe> faces[] = {
        {L"IID_Probe", &AsFace<CountedProbe, Probe>},
        {L"IID_Other", &AsFace<CountedProbe, Other>},
        {L"IID_BaseFace", &AsFace<CountedProbe, Probe>},
    };
    return faces;
  }

  int Value() override { return 42; }

 private:
  friend FaceImpl<CountedProbe, LockPolicy, Probe, Other>;
  // Private; only the friend FaceImpl base creates instances.
  CountedProbe() { ++TheCounts().constructed; }
  ~CountedProbe() override { ++TheCounts().destroyed; }
};

}  // namespace finger::test
