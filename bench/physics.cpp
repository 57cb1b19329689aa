// One physics step (sync, Bullet step, write-back, contacts) with N dynamic boxes piled in
// layers on a ground box. Bodies are kept awake so that every step does the full work.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace {

using namespace stomp;

void PhysicsStep(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  Content content(std::string(STOMP_TEST_FIXTURES) + "/project");
  content.Attach(engine);
  GameObject* ground = engine.CreateGameObject("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
  std::vector<Rigidbody*> bodies;
  int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* g = engine.CreateGameObject("Box");
    int layer = i / 100, cell = i % 100;
    g->transform()->SetPosition({(cell % 10) * 1.5f - 7, 0.5f + layer * 1.05f, (cell / 10) * 1.5f - 7});
    bodies.push_back(g->AddComponent<Rigidbody>());
    g->AddComponent<BoxCollider>();
  }
  auto& world = engine.GetModule<PhysicsWorld>();
  for (int i = 0; i < 20; ++i) world.FixedStep(0.02f);
  for (auto _ : state) {
    state.PauseTiming();
    for (Rigidbody* rb : bodies) rb->WakeUp();
    state.ResumeTiming();
    world.FixedStep(0.02f);
  }
  state.counters["bodies"] = static_cast<double>(n);
}

}  // namespace

BENCHMARK(PhysicsStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
