// The object protocol against the standard library's shared ownership: taking and dropping a
// reference, and asking an object for another of its faces.
#include <benchmark/benchmark.h>

#include <memory>

#include "counted_probe.h"
#include "infzr2/framework.h"
#include "module/module_lock.h"

namespace {

using finger::test::Probe;
using Counted = finger::test::CountedProbe<finger::ModuleLocker>;

// Both threads of the two-thread runs share one object, as they share one shared_ptr below.
void AddRefRelease(benchmark::State& state) {
  // This is static, so the single-threaded and two-threaded runs both count references on the same
  // object, made on the first call.
  static FacePtr<Probe> object(Counted::New());
  for (auto _ : state) {
    object->AddRef();
    object->Release();
  }
}
// ThreadRange(1, 2) runs the benchmark once on one thread and once with two threads contending on
// the same count.
BENCHMARK(AddRefRelease)->ThreadRange(1, 2);

struct Shared {
  virtual ~Shared() = default;
};
struct SharedDerived final : Shared {
  int value = 42;
};

void SharedPtrCopy(benchmark::State& state) {
  static std::shared_ptr<Shared> object = std::make_shared<SharedDerived>();
  for (auto _ : state) {
    // Copying the shared_ptr and destroying it at the end of the iteration raise and then lower
    // the shared atomic count, mirroring AddRef and Release.
    std::shared_ptr<Shared> copy = object;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(SharedPtrCopy)->ThreadRange(1, 2);

void QueryFaceHit(benchmark::State& state) {
  FacePtr<Probe> object(Counted::New());
  // state.range(0) comes from DenseRange(0, 2) and indexes this array, so each of the three ids
  // gets its own run.
  const wchar_t* ids[] = {L"IID_Probe", L"IID_Other", L"IID_BaseFace"};
  const wchar_t* id = ids[state.range(0)];
  for (auto _ : state) {
    BaseFace* face = object->QueryFace(id);
    benchmark::DoNotOptimize(face);
    face->Release();
  }
}
BENCHMARK(QueryFaceHit)->DenseRange(0, 2);

void DynamicPointerCast(benchmark::State& state) {
  std::shared_ptr<Shared> object = std::make_shared<SharedDerived>();
  for (auto _ : state) {
    // This is the standard counterpart of QueryFace: a checked downcast that also hands out a new
    // owning reference.
    std::shared_ptr<SharedDerived> derived = std::dynamic_pointer_cast<SharedDerived>(object);
    benchmark::DoNotOptimize(derived);
  }
}
BENCHMARK(DynamicPointerCast);

void WeakLock(benchmark::State& state) {
  FacePtr<Probe> object(Counted::New());
  infzr2::WeakPtr weak(object.get());
  for (auto _ : state) {
    // Each Lock yields a strong reference, which `locked` gives up when the iteration ends.
    FacePtr<BaseFace> locked = weak.Lock();
    benchmark::DoNotOptimize(locked);
  }
}
BENCHMARK(WeakLock);

void WeakPtrLock(benchmark::State& state) {
  std::shared_ptr<Shared> object = std::make_shared<SharedDerived>();
  std::weak_ptr<Shared> weak = object;
  for (auto _ : state) {
    std::shared_ptr<Shared> locked = weak.lock();
    benchmark::DoNotOptimize(locked);
  }
}
BENCHMARK(WeakPtrLock);

}  // namespace

BENCHMARK_MAIN();
