// The tweening library under load: the per-frame update of many running motions, and the
// cost (time and heap allocations) of starting and finishing motions after warm-up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenModule.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Out of line, like the deletes below, so the compiler does not pair an inlined malloc() or
// free() with the operator on the other side.
[[gnu::noinline]] void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace stomp {
namespace {

// One frame of the module, as the engine would run it.
void Frame(TweenModule& m, float dt) {
  ++Time::Mutable().frameCount;
  m.LateUpdate(dt, dt);
}

// Steps the running motions frame after frame and reports the time per motion.
void TimeRunning(benchmark::State& state, TweenModule& module, std::vector<float>& values, int n) {
  Frame(module, 1.0f / 60);  // past the frame they were made in
  for (auto _ : state) {
    Frame(module, 1.0f / 60);
    benchmark::DoNotOptimize(values.data());
  }
  state.counters["ns_per_motion"] = benchmark::Counter(
      static_cast<double>(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdateRunningMotions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  auto& module = engine.GetModule<TweenModule>();
  std::vector<float> values(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    module.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e9f).SetEase(Ease::OutCubic);
  }
  TimeRunning(state, module, values, n);
}
BENCHMARK(BM_UpdateRunningMotions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same motions bound to their values (typed targets): no callable per update.
void BM_UpdateRunningValueMotions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  auto& module = engine.GetModule<TweenModule>();
  std::vector<float> values(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) module.To(&values[static_cast<size_t>(i)], 1.0f, 1e9f).SetEase(Ease::OutCubic);
  TimeRunning(state, module, values, n);
}
BENCHMARK(BM_UpdateRunningValueMotions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Starts 1000 motions of one frame each and runs them to completion, over and over.
void BM_StartAndCompleteAfterWarmUp(benchmark::State& state) {
  constexpr int kBatch = 1000;
  Engine engine;
  auto& module = engine.GetModule<TweenModule>();
  std::vector<float> values(kBatch);
  int done = 0;
  auto batch = [&] {
    for (int i = 0; i < kBatch; ++i) {
      float* v = &values[static_cast<size_t>(i)];
      module.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.01f).OnComplete([&done] { ++done; });
    }
    Frame(module, 0.02f);
    Frame(module, 0.02f);
  };
  batch();  // warm-up: the pool grows once
  long long before = g_allocations.load();
  for (auto _ : state) batch();
  const double motions = static_cast<double>(state.iterations()) * kBatch;
  state.counters["allocs_per_motion"] = static_cast<double>(g_allocations.load() - before) / motions;
  state.counters["ns_per_motion"] =
      benchmark::Counter(kBatch * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartAndCompleteAfterWarmUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stomp

BENCHMARK_MAIN();
