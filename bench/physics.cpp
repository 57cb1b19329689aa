// One physics step with N dynamic boxes piled in layers on a ground box, twice: through the
// engine's physics layer (sync, Bullet step, write-back, contacts) and on a bare Bullet world
// holding the same shapes with the same settings. The layer's own cost is the difference.
// Bodies are kept awake so that every step does the full work.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace {

using namespace stomp;

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 20;

// Where box i starts: rows of ten, ten rows to a layer, layers stacked.
Vector3 BoxStart(int i) {
  int layer = i / 100, cell = i % 100;
  return {(cell % 10) * 1.5f - 7, 0.5f + layer * 1.05f, (cell / 10) * 1.5f - 7};
}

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
    g->transform()->SetPosition(BoxStart(i));
    bodies.push_back(g->AddComponent<Rigidbody>());
    g->AddComponent<BoxCollider>();
  }
  auto& world = engine.GetModule<PhysicsWorld>();
  for (int i = 0; i < kSettleSteps; ++i) world.FixedStep(kStep);
  for (auto _ : state) {
    state.PauseTiming();
    for (Rigidbody* rb : bodies) rb->WakeUp();
    state.ResumeTiming();
    world.FixedStep(kStep);
  }
  state.counters["bodies"] = static_cast<double>(n);
}

// The same scene on Bullet alone: one box shape per body, a static ground object, the
// solver's order fixed, the engine's default drag turned into Bullet damping.
void RawBulletStep(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;

  btBoxShape groundShape(btVector3(100, 0.5f, 100));
  groundShape.setMargin(0.04f);
  btCollisionObject groundObject;
  groundObject.setCollisionShape(&groundShape);
  groundObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  groundObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  world.addCollisionObject(&groundObject, 1, -1);

  Rigidbody defaults;  // the engine's default body settings, to damp alike
  auto damping = [](float d) { return std::clamp(1.0f - std::exp(-std::max(d, 0.0f)), 0.0f, 1.0f); };
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  boxShape.setMargin(0.04f);
  btVector3 inertia;
  boxShape.calculateLocalInertia(defaults.mass, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Vector3 p = BoxStart(i);
    btRigidBody::btRigidBodyConstructionInfo info(defaults.mass, nullptr, &boxShape, inertia);
    auto rb = std::make_unique<btRigidBody>(info);
    btTransform tr(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    rb->setWorldTransform(tr);
    rb->setInterpolationWorldTransform(tr);
    rb->setDamping(damping(defaults.drag), damping(defaults.angularDrag));
    world.addRigidBody(rb.get(), 1, -1);
    bodies.push_back(std::move(rb));
  }
  for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& rb : bodies) rb->activate(true);
    state.ResumeTiming();
    world.stepSimulation(kStep, 0, kStep);
  }
  for (auto& rb : bodies) world.removeRigidBody(rb.get());
  world.removeCollisionObject(&groundObject);
  state.counters["bodies"] = static_cast<double>(n);
}

}  // namespace

BENCHMARK(PhysicsStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawBulletStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
