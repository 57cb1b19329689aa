/*
 * Steps a small engine by hand and compares the main camera's position, aim and field of view with
 * values worked out from the scene. Tests that use a Rig add virtual cameras, change them and then
 * step, because the expectations read the pose that a step produces. One test calls the impulse
 * signal directly, and the last builds its scene from JSON.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/CameraModule.h"
#include "platform/vcam/ImpulseListener.h"
#include "platform/vcam/ImpulseSource.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/Fixture.h"

namespace stomp {
namespace camera_test {
namespace {

using test::Fixture;

// Exact in binary, so four steps add up to exactly 1 s and two steps to exactly half of it.
constexpr float kQuarter = 0.25f;

struct Rig {
  Rig() {
    auto* main = f.engine().CreateGameObject("Main Camera");
    camera = main->AddComponent<Camera>();
    brain = main->AddComponent<CameraBrain>();
    // With no blend time a switch shows in full after one step; the blend tests set their own
    // time.
    brain->blendTime = 0;
  }
  VirtualCamera* Add(const char* name, Vector3 at, int priority = 10, bool active = true) {
    auto* g = f.engine().CreateGameObject(name);
    g->transform()->SetPosition(at);
    auto* v = g->AddComponent<VirtualCamera>();
    v->priority = priority;
    g->SetActive(active);
    return v;
  }
  Vector3 at() const { return brain->transform()->position(); }
  void Step(int n = 1) { f.Step(n, kQuarter); }

  Fixture f;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST(CameraBrain, ActivationSwitchesToTheLiveCameraOfHighestPriority) {
  Rig r;
  auto* a = r.Add("A", {1, 0, 0});
  auto* b = r.Add("B", {2, 0, 0}, 10, false);
  auto* low = r.Add("Low", {3, 0, 0}, 5);
  r.Step();
  EXPECT_EQ(r.brain->ActiveCamera(), a);
  EXPECT_EQ(r.at(), (Vector3{1, 0, 0}));
  b->gameObject()->SetActive(true);  // same priority: the most recent activation wins
  r.Step();
  EXPECT_EQ(r.brain->ActiveCamera(), b);
  EXPECT_EQ(r.at(), (Vector3{2, 0, 0}));
  b->gameObject()->SetActive(false);
  a->gameObject()->SetActive(false);
  r.Step();
  EXPECT_EQ(r.brain->ActiveCamera(), low);
  // 20 beats B's 10 even though B is activated after this: priority is compared before recency.
  low->priority = 20;
  b->gameObject()->SetActive(true);
  r.Step();
  EXPECT_EQ(r.brain->ActiveCamera(), low);
}

TEST(CameraBrain, BlendsAlongItsEaseAndIsHalfWayAtTheMidpoint) {
  Rig r;
  r.brain->blendTime = 1;
  r.brain->blendEase = Ease::InOutSine;
  auto* a = r.Add("A", {0, 0, 0});
  a->fieldOfView = 40;
  r.Step();  // the first camera cuts
  EXPECT_EQ(r.at(), Vector3::Zero());
  auto* b = r.Add("B", {10, 0, 0});
  b->fieldOfView = 80;
  r.Step();
  EXPECT_TRUE(r.brain->IsBlending());
  // One step is a quarter of the 1 s blend, and the ease is applied to that quarter.
  EXPECT_NEAR(r.at().x, 10 * EvaluateEase(Ease::InOutSine, 0.25f), 1e-4f);
  r.Step();
  // Halfway gives x = 10 * 0.5 = 5 and a field of view of 40 + (80 - 40) * 0.5 = 60.
  EXPECT_NEAR(r.at().x, 5, 1e-4f);
  EXPECT_NEAR(r.camera->fieldOfView, 60, 1e-3f);
  r.Step(2);
  EXPECT_FALSE(r.brain->IsBlending());
  EXPECT_EQ(r.at(), (Vector3{10, 0, 0}));
  EXPECT_EQ(r.camera->fieldOfView, 80);
}

TEST(CameraBrain, AnInterruptedBlendStartsTheNextFromWhereTheCameraStands) {
  Rig r;
  r.brain->blendTime = 1;
  r.brain->blendEase = Ease::Linear;
  auto* a = r.Add("A", {0, 0, 0});
  r.Step();
  auto* b = r.Add("B", {8, 0, 0});
  r.Step(2);
  ASSERT_NEAR(r.at().x, 4, 1e-4f);
  b->gameObject()->SetActive(false);  // back to A, from x = 4
  r.Step(2);
  EXPECT_EQ(r.brain->ActiveCamera(), a);
  // Half of a new 1 s blend from 4 to 0 leaves 2; starting from B's 8 would leave 4.
  EXPECT_NEAR(r.at().x, 2, 1e-4f);
}

TEST(VirtualCamera, FollowsAndLooksAtItsTargetsWithOffsetsAndDamping) {
  Rig r;
  auto* target = r.f.engine().CreateGameObject("Giant");
  target->transform()->SetPosition({0, 0, 10});
  auto* v = r.Add("Follow", {0, 0, 0});
  v->follow = target->transform();
  v->followOffset = {0, 5, -10};
  v->lookAt = target->transform();
  v->lookAtOffset = {0, 5, 0};
  r.Step();
  // (0, 0, 10) + (0, 5, -10) = (0, 5, 0). The look point (0, 5, 10) is at the same height, so the
  // camera faces straight along z.
  EXPECT_EQ(r.at(), (Vector3{0, 5, 0}));
  Vector3 forward = r.brain->transform()->forward();
  EXPECT_NEAR(forward.z, 1, 1e-4f);
  EXPECT_NEAR(forward.y, 0, 1e-4f);

  v->damping = 0.5f;
  target->transform()->SetPosition({0, 0, 20});
  r.Step();
  // The goal moves from z = 0 to 10 and one step is 0.25 / 0.5 = 0.5 time constants, so about 3.93
  // of the 10 units are covered.
  float expected = 10 * (1 - std::exp(-0.5f));
  EXPECT_NEAR(r.at().z, expected, 1e-3f);
  r.Step(40);
  EXPECT_NEAR(r.at().z, 10, 1e-3f);
}

TEST(Impulse, AShakeMovesTheCameraThenDecaysExactlyToRest) {
  for (ImpulseShape shape : {ImpulseShape::Bump, ImpulseShape::Explosion, ImpulseShape::Rumble, ImpulseShape::Recoil}) {
    SCOPED_TRACE(static_cast<int>(shape));
    Rig r;
    r.brain->gameObject()->AddComponent<ImpulseListener>();
    r.Add("A", {1, 2, 3});
    auto* source = r.f.engine().CreateGameObject("Bomb")->AddComponent<ImpulseSource>();
    source->shape = shape;
    source->amplitude = 0.5f;
    source->duration = 1;
    source->frequency = 3.3f;
    r.Step();
    source->GenerateImpulse();
    float largest = 0;
    // Keeps the largest offset of several frames, since an oscillating signal may be near zero in
    // one of them.
    for (int i = 0; i < 4; ++i) {
      r.f.Step(1, 1.0f / 60);
      largest = std::max(largest, (r.at() - Vector3{1, 2, 3}).Magnitude());
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_LE(largest, 0.5f + 1e-4f);
    // With the four frames above this makes 64 / 60 s, past the 1 s duration.
    r.f.StepSeconds(1.0f, 1.0f / 60);
    EXPECT_EQ(r.at(), (Vector3{1, 2, 3}));
    EXPECT_EQ(r.f.engine().GetModule<CameraModule>().ImpulseCount(), 0);
  }
}

TEST(Impulse, EverySignalIsZeroAtBothEnds) {
  for (ImpulseShape s : {ImpulseShape::Bump, ImpulseShape::Explosion, ImpulseShape::Rumble, ImpulseShape::Recoil}) {
    EXPECT_EQ(ImpulseSignal(s, 1, 10, 0.5f), 0);
    EXPECT_EQ(ImpulseSignal(s, -0.1f, 10, 0.5f), 0);
    // Just before the end a small value is allowed but not a large one: the signal has to fade
    // out, not be cut off at 1.
    EXPECT_NEAR(ImpulseSignal(s, 0.999f, 10, 0.5f), 0, 1e-2f);
  }
}

TEST(VirtualCamera, LevelDataNamesItsTargetsByObject) {
  Fixture f;
  auto objs = f.Build(R"({"objects": [
    {"id": "giant", "name": "Giant", "position": [0, 0, 4]},
    {"id": "cam", "name": "Cam", "components": [{"type": "VirtualCamera", "priority": 3,
      "follow": {"ref": "giant"}, "followOffset": [0, 2, -6], "lookAt": {"ref": "giant"}}]},
    {"id": "main", "name": "Main", "components": [{"type": "CameraBrain", "blendTime": 0.5, "blendEase": "Linear"},
      {"type": "ImpulseListener", "gain": 2}]}]})");
  auto* v = objs[1]->GetComponent<VirtualCamera>();
  ASSERT_TRUE(v->follow);
  EXPECT_EQ(v->follow.get(), objs[0]->transform());
  f.Step(1, kQuarter);
  // (0, 0, 4) + (0, 2, -6) = (0, 2, -2), reached in one step despite the 0.5 s blend time, as the
  // first camera cuts.
  EXPECT_EQ(objs[2]->transform()->position(), (Vector3{0, 2, -2}));
}

}  // namespace
}  // namespace camera_test
}  // namespace stomp
