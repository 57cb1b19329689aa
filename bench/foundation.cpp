// Engine core costs: frame-update dispatch (against a bare virtual-call loop over the same
// number of objects), heap allocations per frame of real scenes, instantiating a template,
// raising a callback list, component and module lookups.
//
// Allocations are counted by replacing the global operator new of this program; the
// counters report them per frame (allocs_per_frame) or per call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "CountingNew.h"
#include "WarmScene.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Codec.h"
#include "platform/data/Content.h"
#include "platform/data/JsonRead.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Analytics.h"

namespace {
// Relaxed: the engine runs on one thread; the counter only has to survive the benchmark's.
std::atomic<long long> g_allocations{0};
void CountAllocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
const bool kCounting [[maybe_unused]] = (stomp::bench::g_onAllocate = &CountAllocation, true);
}  // namespace

namespace stomp {
namespace {

long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 0.5f; }
  void Hit() { angle += 1.0f; }
  static void Reflect(TypeBuilder<Spinner>& r) { r.Field("angle", &Spinner::angle); }
};
STOMP_REGISTER(Spinner);

struct Still : Component {
  int v = 0;
  Ref<Still> other;
  static void Reflect(TypeBuilder<Still>& r) {
    r.Field("v", &Still::v);
    r.Field("other", &Still::other);
  }
};
STOMP_REGISTER(Still);

struct Marker1 : Component {};
struct Marker2 : Component {};
struct Marker3 : Component {};
struct Marker4 : Component {};

// [SECTION] frame-update dispatch

// One frame of n updating components (each beside a component without per-frame hooks),
// in allocation order (arg 1 = 0) or with the components enabled in shuffled order
// (arg 1 = 1), so that the update walk jumps around memory. ns_per_update is the whole
// frame over n; BM_EmptyFrame is the frame's fixed cost.
void BM_FrameUpdateDispatch(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  const int n = static_cast<int>(st.range(0));
  std::vector<Spinner*> spinners;
  for (int i = 0; i < n; ++i) {
    auto* g = e.CreateGameObject("s");
    spinners.push_back(g->AddComponent<Spinner>());
    g->AddComponent<Still>();  // no per-frame hook: never called
  }
  if (st.range(1)) {
    for (Spinner* s : spinners) s->SetEnabled(false);
    std::mt19937 gen(7);
    std::shuffle(spinners.begin(), spinners.end(), gen);
    for (Spinner* s : spinners) s->SetEnabled(true);
  }
  e.Step(0.001f);
  e.Step(0.001f);
  for (auto _ : st) e.Step(0.001f);
  st.counters["ns_per_update"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdateDispatch)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"n", "shuffled"})
    ->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  e.Step(0.001f);
  for (auto _ : st) e.Step(0.001f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The floor: a virtual call on each of n heap objects of the same size, in allocation order
// or shuffled.
struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
};
struct PlainSpinner : Plain {
  char pad[sizeof(Spinner) - sizeof(void*) - sizeof(float)];
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

void BM_BareVirtualLoop(benchmark::State& st) {
  const int n = static_cast<int>(st.range(0));
  std::vector<std::unique_ptr<Plain>> owned;
  std::vector<Plain*> order;
  for (int i = 0; i < n; ++i) {
    owned.push_back(std::make_unique<PlainSpinner>());
    auto* gap = new char[sizeof(Still)];  // the neighbour component, as in the engine
    benchmark::DoNotOptimize(gap);
    order.push_back(owned.back().get());
  }
  if (st.range(1)) {
    std::mt19937 gen(7);
    std::shuffle(order.begin(), order.end(), gen);
  }
  for (auto _ : st) {
    for (Plain* p : order) p->Update();
    benchmark::ClobberMemory();
  }
  st.counters["ns_per_update"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualLoop)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"n", "shuffled"})
    ->Unit(benchmark::kMicrosecond);

// [SECTION] allocations per frame of the shipped scenes

// Scene `range(0)` loaded and warmed; arg 1 = 1 holds the pointer (the giant walks, traffic
// runs), arg 2 = 1 sets the time scale to 0 (an idle frame). Counts the heap allocations of
// each frame; cpu time is the whole frame on the null render target.
void BM_SceneFrameAllocations(benchmark::State& st) {
  bench::WarmScene warm(static_cast<int>(st.range(0)), st.range(1) != 0, st.range(2) != 0);
  Engine* engine = warm.engine.get();
  long long frames = 0;
  long long before = Allocations();
  for (auto _ : st) {
    engine->Step(1.0f / 60.0f);
    ++frames;
  }
  long long made = Allocations() - before;
  st.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(std::max(1LL, frames));
}
BENCHMARK(BM_SceneFrameAllocations)
    ->Args({0, 0, 0})  // title
    ->Args({1, 1, 0})  // level 1, walking with traffic
    ->Args({1, 1, 1})  // level 1 at time scale 0
    ->ArgNames({"scene", "walk", "idle"})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// [SECTION] templates

Json TwentyObjectTemplate() {
  Json root = {{"name", "Root"}, {"components", Json::array({{{"type", "Spinner"}}})}, {"children", Json::array()}};
  for (int i = 0; i < 19; ++i) {
    // Appended, not "p" + to_string: GCC 12 warns falsely about that form here.
    std::string name = "Part", id = "p";
    name += std::to_string(i);
    id += std::to_string(i);
    root["children"].push_back(
        {{"name", name},
         {"id", id},
         {"position", {i, 0, 0}},
         {"components", Json::array({{{"type", "Still"}, {"v", i}, {"other", {{"ref", i ? "p0" : "p1"}}}}})}});
  }
  return root;
}

void BM_CloneAndDestroyTemplate(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  Content c(STOMP_TEST_FIXTURES "/project");
  c.Attach(e);
  auto t = std::make_shared<TemplateFile>("", TwentyObjectTemplate());
  for (auto _ : st) {
    GameObject* g = e.Instantiate(*t);
    e.Destroy(g);
    e.Step(0.0f);
  }
}
BENCHMARK(BM_CloneAndDestroyTemplate)->Unit(benchmark::kMicrosecond);

// Instantiating alone (the clones are destroyed in batches outside the timing).
void BM_InstantiateTemplate20(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  Content c(STOMP_TEST_FIXTURES "/project");
  c.Attach(e);
  auto t = std::make_shared<TemplateFile>("", TwentyObjectTemplate());
  std::vector<GameObject*> made;
  long long allocs = 0, calls = 0;
  const long long opened = DataFilesOpened();
  for (auto _ : st) {
    long long a = Allocations();
    made.push_back(e.Instantiate(*t));
    allocs += Allocations() - a;
    ++calls;
    if (made.size() == 256) {
      st.PauseTiming();
      for (GameObject* g : made) e.Destroy(g);
      e.Step(0.0f);
      made.clear();
      st.ResumeTiming();
    }
  }
  st.counters["allocs_per_call"] = static_cast<double>(allocs) / static_cast<double>(std::max(1LL, calls));
  st.counters["files_opened"] = static_cast<double>(DataFilesOpened() - opened);
}
BENCHMARK(BM_InstantiateTemplate20)->Unit(benchmark::kMicrosecond);

// A clone of a live 20-object hierarchy.
void BM_CloneLiveObject20(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  Content c(STOMP_TEST_FIXTURES "/project");
  c.Attach(e);
  auto t = std::make_shared<TemplateFile>("", TwentyObjectTemplate());
  GameObject* live = e.Instantiate(*t);
  std::vector<GameObject*> made;
  for (auto _ : st) {
    made.push_back(e.Instantiate(*live));
    if (made.size() == 256) {
      st.PauseTiming();
      for (GameObject* g : made) e.Destroy(g);
      e.Step(0.0f);
      made.clear();
      st.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CloneLiveObject20)->Unit(benchmark::kMicrosecond);

// [SECTION] callbacks and lookups

void BM_RaiseCallbackList(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  CallbackList list;
  for (int i = 0; i < 1000; ++i) list.Add<&Spinner::Hit>(e.CreateGameObject("s")->AddComponent<Spinner>());
  long long before = Allocations(), raises = 0;
  for (auto _ : st) {
    list.Invoke();
    ++raises;
  }
  st.counters["allocs_per_raise"] =
      static_cast<double>(Allocations() - before) / static_cast<double>(std::max(1LL, raises));
}
BENCHMARK(BM_RaiseCallbackList)->Unit(benchmark::kMicrosecond);

// The last of six components, by its exact type and by a base type.
void BM_GetComponent(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  GameObject* g = e.CreateGameObject("g");
  g->AddComponent<Marker1>();
  g->AddComponent<Marker2>();
  g->AddComponent<Marker3>();
  g->AddComponent<Marker4>();
  g->AddComponent<Spinner>();
  for (auto _ : st) {
    benchmark::DoNotOptimize(g->GetComponent<Spinner>());
    benchmark::DoNotOptimize(g->GetComponent<Still>());  // absent
  }
}
BENCHMARK(BM_GetComponent);

void BM_FindModule(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  e.GetModule<InputModule>();
  for (auto _ : st) benchmark::DoNotOptimize(e.FindModule<InputModule>());
}
BENCHMARK(BM_FindModule);

void BM_RefCopyAndResolve(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  std::vector<Ref<Spinner>> refs;
  for (int i = 0; i < 1000; ++i) refs.emplace_back(e.CreateGameObject("s")->AddComponent<Spinner>());
  for (auto _ : st) {
    float sum = 0;
    for (Ref<Spinner> r : refs)  // a copy per element
      if (Spinner* s = r.get()) sum += s->angle;
    benchmark::DoNotOptimize(sum);
  }
  st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_RefCopyAndResolve)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stomp

BENCHMARK_MAIN();
