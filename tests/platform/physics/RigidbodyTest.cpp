/*
 * Steps scenes of boxes and checks the poses and velocities of their bodies: resting, force modes,
 * kinematic motion, teleports, compound and nested bodies, and leaving the world. Transforms and
 * bodies are kept in step both ways, since a step writes the body's pose to its transform, while a
 * transform moved by code moves the body. Most scenes use the helper Box and the ground kGround,
 * whose sizes make 0.5 the resting height. Scenes that measure a single push switch gravity off.
 */
#include <gtest/gtest.h>

#include "platform/data/Dump.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/Fixture.h"

namespace stomp {
namespace rigidbody_test {
namespace {

using test::Fixture;

constexpr float kStep = 0.02f;  // one frame = one physics step in these tests

// The centre at -0.5 and the height of 1 put the top face at y = 0, so a 1 m box comes to rest
// with its centre at 0.5.
const char* kGround = R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";

// The text in extra lands inside the Rigidbody's braces right after the mass, so it must begin
// with a comma, as in , "isKinematic": true.
GameObject* Box(Fixture& f, Vector3 p, float mass = 1, const char* extra = "") {
  std::string j = R"({"name": "Box", "position": [)" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                  std::to_string(p.z) + R"(], "components": [{"type": "Rigidbody", "mass": )" + std::to_string(mass) +
                  extra + R"(}, {"type": "BoxCollider"}]})";
  return f.BuildOne(j);
}

TEST(Rigidbody, FallingBoxComesToRestOnTheGround) {
  Fixture f;
  f.BuildOne(kGround);
  GameObject* box = Box(f, {0, 3, 0}, 2);
  // Turned about the vertical axis only, so the underside stays level and the landing should add
  // no spin.
  box->transform()->SetEulerAngles({0, 30, 0});
  f.Step(25, kStep);
  // After 0.5 s of fall the box has dropped about 1.2 m from its height of 3.
  EXPECT_LT(box->transform()->position().y, 2.0f) << "falls under gravity";
  f.Step(300, kStep);
  auto* rb = box->GetComponent<Rigidbody>();
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->transform()->position().x, 0.0f, 0.01f);
  EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
  EXPECT_NEAR(box->transform()->eulerAngles().y, 30.0f, 0.5f) << "a flat landing does not spin the box";
}

TEST(Rigidbody, SameSceneGivesTheSamePosesRunAfterRun) {
  auto run = [] {
    Fixture f;
    f.BuildOne(kGround);
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 6; ++i) {
      // Offsets, tilts and masses differ from box to box, so they collide and tumble instead of
      // stacking neatly, and a small difference between runs would grow.
      boxes.push_back(Box(f, {0.3f * i, 1.0f + 1.2f * i, 0.1f * i}, 1.0f + i));
      boxes.back()->transform()->SetEulerAngles({7.0f * i, 11.0f * i, 3.0f * i});
    }
    f.Step(150, kStep);
    std::vector<float> poses;
    for (auto* b : boxes) {
      Vector3 p = b->transform()->position();
      Quaternion q = b->transform()->rotation();
      // Seven numbers for a box, position and then rotation, 42 in all for the six.
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
  };
  auto a = run();
  auto b = run();
  // Exact equality without a tolerance: state left over from the first run, or an order that
  // depends on addresses, would show up here.
  EXPECT_EQ(a, b);
}

// One row of the table: a mode and a mass with the speed they should give.
struct ForceCase {
  ForceMode mode;
  float mass;
  float expectedVx;  // after one step, for a push of 10 along x
};

TEST(Rigidbody, ForceModesScaleWithMassExceptTheMassFreeOnes) {
  // An impulse of 10 on a mass of 1000 gives 0.01 m/s at once. The same number as a force acts for
  // one step only, so it gives 10 * 0.02 / 1000 = 0.0002. The other two modes ignore the mass.
  const ForceCase cases[] = {
      {ForceMode::VelocityChange, 1, 10},
      {ForceMode::VelocityChange, 1000, 10},
      {ForceMode::Impulse, 1, 10},
      {ForceMode::Impulse, 1000, 0.01f},
      {ForceMode::Force, 1, 10 * kStep},
      {ForceMode::Force, 1000, 0.01f * kStep},
      {ForceMode::Acceleration, 1, 10 * kStep},
      {ForceMode::Acceleration, 1000, 10 * kStep},
  };
  for (const ForceCase& c : cases) {
    Fixture f;
    GameObject* box = Box(f, {0, 5, 0}, c.mass, R"(, "useGravity": false)");
    auto* rb = box->GetComponent<Rigidbody>();
    rb->AddForce({10, 0, 0}, c.mode);
    f.Step(1, kStep);
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " mass " + std::to_string(c.mass));
    EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f);
    // The new speed already counts in the same step: 0.2 m/s moves the box by 0.004 m, so velocity
    // is updated before position.
    EXPECT_NEAR(box->transform()->position().x, c.expectedVx * kStep, 1e-5f) << "the pose follows the body";
  }
}

TEST(Rigidbody, KinematicBodyHoldsUntilSwitchedToDynamic) {
  Fixture f;
  f.BuildOne(kGround);
  GameObject* box = Box(f, {0, 3, 0}, 1, R"(, "isKinematic": true)");
  f.Step(50, kStep);
  EXPECT_FLOAT_EQ(box->transform()->position().y, 3.0f);
  // A plain field assignment on a live body; the following steps have to pick it up and let the
  // box fall.
  box->GetComponent<Rigidbody>()->isKinematic = false;
  f.Step(200, kStep);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
}

TEST(Rigidbody, TransformMovedByCodeTeleportsADynamicBody) {
  Fixture f;
  GameObject* box = Box(f, {0, 0, 0}, 1, R"(, "useGravity": false)");
  f.Step(1, kStep);
  box->transform()->SetPosition({4, 5, 6});
  // The step must take over the new transform pose and not write the body's old one back. With no
  // gravity and no speed the result can be compared exactly.
  f.Step(1, kStep);
  EXPECT_EQ(box->transform()->position(), (Vector3{4, 5, 6}));
  EXPECT_EQ(box->GetComponent<Rigidbody>()->position(), (Vector3{4, 5, 6}));
}

TEST(Rigidbody, KinematicMovePositionArrivesAfterTheStepAndPushes) {
  Fixture f;
  f.BuildOne(kGround);
  GameObject* pusher = Box(f, {-2, 0.5f, 0}, 1, R"(, "isKinematic": true)");
  GameObject* box = Box(f, {0, 0.5f, 0}, 1);
  auto* rb = pusher->GetComponent<Rigidbody>();
  for (int i = 0; i < 50; ++i) {
    // Starts from the position reached so far, so a target not reached within its step would make
    // the total fall short of 50 * 0.05 = 2.5 m.
    rb->MovePosition(rb->position() + Vector3{0.05f, 0, 0});
    f.Step(1, kStep);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-4f);
  // The pusher's front face ends at x = 1.0, so a box that was pushed ahead must have its centre
  // beyond that.
  EXPECT_GT(box->transform()->position().x, 1.0f) << "the moving kinematic body pushed the box";
}

TEST(Rigidbody, ChildCollidersFormOneBody) {
  Fixture f;
  f.BuildOne(kGround);
  GameObject* body = f.BuildOne(R"({"name": "Body", "position": [0, 4, 0],
    "components": [{"type": "Rigidbody"}],
    "children": [{"name": "Left", "position": [-1, 0, 0], "components": [{"type": "BoxCollider"}]},
                 {"name": "Right", "position": [1, 0, 0], "components": [{"type": "BoxCollider"}]}]})");
  f.Step(300, kStep);
  // The parent has no collider of its own and comes to rest at this height only because its
  // children's boxes carry it.
  EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(body->transform()->Find("Left")->position().x, -1.0f, 0.02f) << "the parts stay apart";
  auto* left = body->transform()->Find("Left")->gameObject()->GetComponent<BoxCollider>();
  EXPECT_EQ(left->attachedRigidbody(), body->GetComponent<Rigidbody>());
}

TEST(Rigidbody, DisabledBodyLeavesTheWorldAndKeepsItsVelocity) {
  Fixture f;
  GameObject* box = Box(f, {0, 0, 0}, 1, R"(, "useGravity": false)");
  auto* rb = box->GetComponent<Rigidbody>();
  rb->SetVelocity({1, 0, 0});
  box->SetActive(false);
  // Outside the world the component has no simulation data, so the velocity has to be kept by the
  // component in the meantime.
  EXPECT_EQ(rb->data(), nullptr);
  f.Step(10, kStep);
  box->SetActive(true);
  EXPECT_EQ(rb->velocity(), (Vector3{1, 0, 0}));
  f.Step(1, kStep);
  // One step at 1 m/s is 0.02 m. Had the ten steps spent inactive counted too, it would be 0.22.
  EXPECT_NEAR(box->transform()->position().x, 0.02f, 1e-5f);
}

}  // namespace
}  // namespace rigidbody_test
}  // namespace stomp

namespace stomp {
namespace rigidbody_test {
namespace {

TEST(Rigidbody, NestedBodiesKeepTheirOwnPosesWhateverOrderTheyEnteredIn) {
  Fixture f;
  f.BuildOne(kGround);
  GameObject* parent = f.engine().CreateGameObject("Parent");
  parent->transform()->SetPosition({0, 1, 0});
  GameObject* child = f.engine().CreateGameObject("Child", parent->transform());
  // Local to the parent at (0, 1, 0), so the child starts at (3, 3, 0) in the world and has
  // further to fall.
  child->transform()->SetLocalPosition({3, 2, 0});
  child->AddComponent<Rigidbody>();  // enters the world before its parent's body
  child->AddComponent<BoxCollider>();
  parent->AddComponent<Rigidbody>();
  parent->AddComponent<BoxCollider>();
  f.Step(200, kStep);
  EXPECT_NEAR(parent->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(child->transform()->position().x, 3.0f, 0.02f);
  // Both end at the same height though they fell different distances. The child's pose must come
  // from its own body and not be shifted again when its parent's transform moves.
  EXPECT_NEAR(child->transform()->position().y, 0.5f, 0.03f);
}

TEST(Rigidbody, DumpShowsFieldsAndVelocity) {
  Fixture f;
  GameObject* box = Box(f, {0, 0, 0}, 4, R"(, "useGravity": false)");
  box->GetComponent<Rigidbody>()->SetVelocity({1, 2, 3});
  std::string s = DumpObject(*box).dump();
  // Looks for a piece of the text, so it holds whether the mass is written as 4 or as 4.0.
  EXPECT_NE(s.find("\"mass\":4"), std::string::npos) << s;
  EXPECT_NE(s.find("\"velocity\":[1.0,2.0,3.0]"), std::string::npos) << s;
}

}  // namespace
}  // namespace rigidbody_test
}  // namespace stomp
