// Engine core costs: frame-update dispatch, cloning and destroying a template, raising a
// callback list.
#include <benchmark/benchmark.h>

#include "platform/core/CallbackList.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/data/Reflect.h"
#include "platform/scene/Engine.h"

namespace stomp {
namespace {

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += 0.5f; }
  void Hit() { angle += 1.0f; }
  static void Reflect(TypeBuilder<Spinner>& r) { r.Field("angle", &Spinner::angle); }
};
STOMP_REGISTER(Spinner);

struct Still : Component {
  int v = 0;
  static void Reflect(TypeBuilder<Still>& r) { r.Field("v", &Still::v); }
};
STOMP_REGISTER(Still);

void BM_FrameUpdateDispatch(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  const int n = static_cast<int>(st.range(0));
  for (int i = 0; i < n; ++i) {
    auto* g = e.CreateGameObject("s");
    g->AddComponent<Spinner>();
    g->AddComponent<Still>();  // no per-frame hook: never called
  }
  e.Step(0.001f);
  for (auto _ : st) e.Step(0.001f);
  st.counters["ns_per_update"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CloneAndDestroyTemplate(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  Content c(STOMP_TEST_FIXTURES "/project");
  c.Attach(e);
  Json root = {{"name", "Root"}, {"components", Json::array({{{"type", "Spinner"}}})}, {"children", Json::array()}};
  for (int i = 0; i < 19; ++i)
    root["children"].push_back({{"name", "Part" + std::to_string(i)},
                                {"position", {i, 0, 0}},
                                {"components", Json::array({{{"type", "Still"}, {"v", i}}})}});
  auto t = std::make_shared<JsonTemplate>("", root);
  for (auto _ : st) {
    GameObject* g = e.Instantiate(*t);
    e.Destroy(g);
    e.Step(0.0f);
  }
}
BENCHMARK(BM_CloneAndDestroyTemplate)->Unit(benchmark::kMicrosecond);

void BM_RaiseCallbackList(benchmark::State& st) {
  Log::SetEcho(false);
  Engine e;
  CallbackList list;
  std::vector<Spinner*> s;
  for (int i = 0; i < 1000; ++i) list.Add<&Spinner::Hit>(e.CreateGameObject("s")->AddComponent<Spinner>());
  for (auto _ : st) list.Invoke();
}
BENCHMARK(BM_RaiseCallbackList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stomp

BENCHMARK_MAIN();
