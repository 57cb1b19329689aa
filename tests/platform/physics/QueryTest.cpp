/*
 * Checks the spatial queries and explosion forces against scenes whose distances can be worked out
 * by hand. Ball and BuildOne place colliders, and the queries are then mostly made without
 * stepping the world, so they must see new, moved and reconfigured objects at once. Query results
 * are compared as lists of names, which makes their order part of the check.
 */
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Fixture.h"

namespace stomp {
namespace query_test {
namespace {

using test::Fixture;

// Without a body the ball is static. Name and layer are pasted into the JSON as they are, so they
// must not contain quotes or backslashes.
GameObject* Ball(Fixture& f, const std::string& name, const std::string& layer, Vector3 p, bool body = true,
                 bool trigger = false) {
  std::string j = R"({"name": ")" + name + R"(", "layer": ")" + layer + R"(", "position": [)" + std::to_string(p.x) +
                  "," + std::to_string(p.y) + "," + std::to_string(p.z) + R"(], "components": [)" +
                  (body ? R"({"type": "Rigidbody", "useGravity": false}, )" : "") +
                  R"({"type": "SphereCollider", "radius": 0.5, "isTrigger": )" + (trigger ? "true" : "false") + "}]}";
  return f.BuildOne(j);
}

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->gameObject()->name);
  return out;
}

TEST(Queries, OverlapSphereRespectsTheLayerMaskAndReturnsInCreationOrder) {
  Fixture f;
  Ball(f, "farCar", "Car", {10, 0, 0});
  Ball(f, "car2", "Car", {-2, 0, 0});
  Ball(f, "enemy", "Enemy", {1, 0, 0});
  Ball(f, "car1", "Car", {0, 2.4f, 0}, false);  // static, touching the sphere's rim
  Engine& e = f.engine();
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3, e.GetMask({"Car"}))),
            (std::vector<std::string>{"car2", "car1"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3, e.GetMask({"Enemy"}))), (std::vector<std::string>{"enemy"}));
  // Creation order and not distance: car2 at 2 m is listed before enemy at 1 m because it was
  // built first.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3)), (std::vector<std::string>{"car2", "enemy", "car1"}));
  // A mask of 0 selects no layer, so it does not act as a default for all of them.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 3, 0).empty());
}

TEST(Queries, OverlapSphereSeesTriggersOnlyWhenTheSettingSaysSo) {
  Fixture f;
  Ball(f, "zone", "Default", {0, 0, 0}, false, true);
  // The setting is read when a query runs, so switching it needs no step or rebuild.
  f.engine().settings.queriesHitTriggers = true;
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u);
  // An explicit Ignore wins over the setting, which still allows triggers at this point.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
  f.engine().settings.queriesHitTriggers = false;
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
}

TEST(Queries, OverlapSphereFollowsMovedAndScaledColliders) {
  Fixture f;
  GameObject* box = f.BuildOne(R"({"name": "Box", "position": [5, 0, 0], "rotation": [0, 45, 0],
    "scale": [2, 1, 1], "components": [{"type": "BoxCollider"}]})");
  // The box reaches about 0.8 m towards the origin from its centre (half of 2 m turned by 45 degrees).
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 3.9f).empty());
  // The turned box's nearest corner is about 3.96 m from the origin, between the two radii tried.
  // Unturned, its face would be 4 m away.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 4.4f).size(), 1u);
  box->transform()->SetPosition({1, 0, 0});
  // No step lies between the move and the query, so the query itself has to pick up the new pose.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f).size(), 1u);
}

TEST(Queries, ExplosionPushesOnlyBodiesInRangeWithLinearFallOff) {
  Fixture f;
  GameObject* near = Ball(f, "near", "Default", {2, 0, 0});
  GameObject* mid = Ball(f, "mid", "Default", {0, 0, -4});
  GameObject* far = Ball(f, "far", "Default", {6, 0, 0});
  GameObject* wall = Ball(f, "wall", "Default", {0, 1, 0}, false);
  // The far ball's nearest point is 5.5 m away, so it is not found at all. The wall is found but
  // has no body, hence the null check.
  for (auto* c : Physics::OverlapSphere({0, 0, 0}, 5))
    if (Rigidbody* rb = c->attachedRigidbody()) rb->AddExplosionForce(100, {0, 0, 0}, 5, 0, ForceMode::VelocityChange);
  auto v = [](GameObject* g) { return g->GetComponent<Rigidbody>()->velocity(); };
  EXPECT_NEAR(v(near).x, 60.0f, 1e-3f);  // 100 * (1 - 2/5), away from the centre
  // 100 * (1 - 4/5) along -z. The distance runs to the ball's centre at 4 m, not to its surface at
  // 3.5 m.
  EXPECT_NEAR(v(mid).z, -20.0f, 1e-3f);
  // Compared exactly, because a body that was never pushed keeps a velocity of plain zero.
  EXPECT_EQ(v(far), Vector3{});
  f.Step(1, 0.02f);
  EXPECT_EQ(wall->transform()->position(), (Vector3{0, 1, 0}));
}

TEST(Queries, ExplosionUpwardsModifierLiftsAndForceModeUsesMass) {
  Fixture f;
  GameObject* g = f.BuildOne(R"({"name": "B", "position": [3, 0, 0], "components": [
    {"type": "Rigidbody", "mass": 10, "useGravity": false}, {"type": "SphereCollider"}]})");
  auto* rb = g->GetComponent<Rigidbody>();
  rb->AddExplosionForce(500, {0, 0, 0}, 5, 3, ForceMode::Impulse);
  Vector3 v = rb->velocity();
  EXPECT_NEAR(v.x, v.y, 1e-4f) << "centre lowered by 3 m: pushed along (3, 3, 0)";
  // The fall-off uses the 3 m to the real centre, not the longer way from the lowered one: 500 *
  // 0.4 = 200, and a mass of 10 turns that impulse into 20 m/s.
  EXPECT_NEAR(v.Magnitude(), 500 * (1 - 3.0f / 5) / 10, 1e-3f);
}

TEST(Queries, RaycastFindsTheNearestColliderThatPassesTheMask) {
  Fixture f;
  f.BuildOne(R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})");
  Ball(f, "car", "Car", {0, 2, 0}, false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "car");
  // The ball's top is at 2 + 0.5 = 2.5, so a ray from 10 travels 7.5.
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // The same ray passes through the car once its layer is masked out, and ends on the ground's top
  // face at y = 0.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit, f.engine().GetMask({"Ground"})));
  EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  // A ray of length 5 ends at y = 5, above everything in the scene.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5));
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}, 100));
}

TEST(Queries, LevelDataErrorsNameTheField) {
  Fixture f;
  try {
    f.BuildOne(R"({"name": "B", "components": [{"type": "Rigidbody", "collisionDetectionMode": "Fast"}]})");
    // Reached only if the build accepts the bad value; FAIL then ends the test.
    FAIL() << "expected a data error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("/components/0/collisionDetectionMode"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace query_test
}  // namespace stomp
