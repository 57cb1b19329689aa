// A street crowded k times over: level 1 as shipped with its spawners and walkers copied
// k - 1 more times along the street (1x, 4x, 16x), the giant standing still so the street
// never ends. Each row is the CPU cost of one whole frame (simulation and the draw list on
// the null target) once the street has filled; "actors" is the number of cars and people
// alive when the filling ends. The growth of the cost with k is the point of the table.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/actors/CarCon.h"
#include "game/actors/EnemyCon.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Content.h"
#include "platform/scene/Engine.h"
#include "platform/services/Analytics.h"

namespace stomp {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFillFrames = 600;   // ten seconds: cars and people on every lane
constexpr int kRunFrames = 1800;   // then the street starts again (outside the timing)
constexpr float kCopyStep = 3.1f;  // metres along the street between copies

class CrowdedStreet {
 public:
  explicit CrowdedStreet(int copies) : copies_(copies) { Restart(); }
  void Step(benchmark::State& state) {
    engine_->Step(kDt);
    if (++frames_ < kRunFrames) return;
    state.PauseTiming();
    Restart();
    state.ResumeTiming();
  }
  int actors() const { return actors_; }

 private:
  int CountActors() const {
    int n = 0;
    for (GameObject* g : engine_->AllObjects())
      if (g->activeInHierarchy() && (g->GetComponent<CarCon>() || g->GetComponent<EnemyCon>())) ++n;
    return n;
  }

  void Restart() {
    engine_.reset();
    content_.reset();
    Analytics::Reset();
    Random::InitState(1);
    engine_ = std::make_unique<Engine>();
    content_ = std::make_unique<Content>(STOMP_DATA_DIR);
    content_->Attach(*engine_);
    engine_->SetActiveScene(content_->SceneName(1), 1);
    content_->LoadSceneOrThrow(*engine_, 1);
    for (const char* group : {"Spawners", "Walkers"}) {
      GameObject* original = engine_->Find(group);
      if (!original) continue;
      for (int i = 1; i < copies_; ++i) {
        GameObject* copy = engine_->Instantiate(*original);
        copy->transform()->SetPosition(original->transform()->position() + Vector3{0, 0, kCopyStep * i});
      }
    }
    for (int i = 0; i < kFillFrames; ++i) engine_->Step(kDt);
    frames_ = kFillFrames;
    actors_ = CountActors();
  }

  int copies_;
  int frames_ = 0;
  int actors_ = 0;
  std::unique_ptr<Content> content_;
  std::unique_ptr<Engine> engine_;
};

void BM_CrowdedStreetFrame(benchmark::State& state) {
  Log::SetEcho(false);
  CrowdedStreet street(static_cast<int>(state.range(0)));
  for (auto _ : state) street.Step(state);
  state.counters["actors"] = street.actors();
}
BENCHMARK(BM_CrowdedStreetFrame)->ArgName("copies")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stomp

BENCHMARK_MAIN();
