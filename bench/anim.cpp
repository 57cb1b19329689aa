// One animation update of N animators, each playing a looping walk: four curves on the
// object and two children, two events per loop, root motion on.
#include <benchmark/benchmark.h>

#include "platform/anim/AnimationModule.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

// Receives the walk's events. The op name in Reflect is the same string the clip's events carry,
// so rename both together.
class FootfallSink : public Component {
 public:
  int steps = 0;
  void Footfall(int) { ++steps; }
  static void Reflect(TypeBuilder<FootfallSink>& r) { r.Op("Footfall", &FootfallSink::Footfall); }
};
STOMP_REGISTER(FootfallSink);

namespace {

AssetRef<AnimatorController> WalkController() {
  auto clip = std::make_shared<AnimationClip>();
  clip->loop = true;
  clip->curves.push_back({"", AnimatedProperty::PositionZ, AnimationCurve::Linear(0, 0, 1, 1)});
  // The lift is 0 at time 0, 1 at 0.5 and 0 again at 1, so the loop closes without a jump.
  AnimationCurve lift({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  clip->curves.push_back({"Left", AnimatedProperty::PositionY, lift});
  clip->curves.push_back({"Right", AnimatedProperty::PositionY, lift});
  clip->curves.push_back({"Right", AnimatedProperty::EulerX, AnimationCurve::Linear(0, 0, 1, 40)});
  clip->events.push_back({0.25f, "Footfall", 0});
  clip->events.push_back({0.75f, "Footfall", 1});
  // Comes after the last curve and event is added, before the controller shares the clip.
  clip->Prepare();
  auto ctl = std::make_shared<AnimatorController>();
  ctl->states.push_back({"Walk", clip, 1, true, true});
  return ctl;
}

void AnimationUpdate(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  auto ctl = WalkController();
  int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* g = engine.CreateGameObject("Walker");
    // These names must match the "Left" and "Right" of the clip's curves.
    engine.CreateGameObject("Left", g->transform());
    engine.CreateGameObject("Right", g->transform());
    g->AddComponent<FootfallSink>();
    auto* a = g->AddComponent<Animator>();
    a->applyRootMotion = true;
    // One controller, and so one clip, serves every walker; both are built outside the timed loop.
    a->SetController(ctl);
  }
  auto& module = engine.GetModule<AnimationModule>();
  // Calls the module directly instead of stepping the engine, so the rest of a frame stays out of
  // the time.
  for (auto _ : state) module.AnimationUpdate(1.0f / 60);
  state.counters["animators"] = static_cast<double>(n);
}

}  // namespace
}  // namespace stomp

// An iteration updates all 1000 animators, with 3000 objects between them: a result of 500
// microseconds means 0.5 per animator.
BENCHMARK(stomp::AnimationUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
