// Bodies kinematic on their paths: they take the path once at rest, are carried along the
// ground by their transforms, and are dynamic again for a force or a touch of another body,
// with the motion and the contacts a dynamic body would have had.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "ContactLog.h"
#include "platform/physics/Rigidbody.h"
#include "support/Fixture.h"

namespace stomp {
namespace path_test {
namespace {

using test::ContactLog;
using test::Fixture;

constexpr float kStep = 0.02f;  // one frame = one physics step in these tests

const char* kGround = R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
  "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";

GameObject* Crate(Fixture& f, const std::string& name, Vector3 p, float clearance = 0) {
  const std::string j = R"({"name": ")" + name + R"(", "position": [)" + std::to_string(p.x) + "," +
                        std::to_string(p.y) + "," + std::to_string(p.z) +
                        R"(], "components": [{"type": "Rigidbody", "mass": 900, "kinematicOnPath": true,
                        "pathClearance": )" +
                        std::to_string(clearance) + R"(}, {"type": "BoxCollider"}]})";
  return f.BuildOne(j);
}

// Crates standing on the ground, each on its path once the world has stepped a while.
std::vector<Rigidbody*> OnPaths(Fixture& f, std::initializer_list<Vector3> at) {
  f.BuildOne(kGround);
  std::vector<Rigidbody*> out;
  static const char* const kNames[] = {"C0", "C1", "C2", "C3"};
  for (Vector3 p : at) out.push_back(Crate(f, kNames[out.size() % 4], p)->GetComponent<Rigidbody>());
  f.Step(20, kStep);
  for (Rigidbody* rb : out) EXPECT_TRUE(rb->OnPath()) << rb->gameObject()->name;
  return out;
}

TEST(Path, ABodyTakesItsPathOnceAtRestAndRidesItAtThatHeight) {
  Fixture f;
  f.BuildOne(kGround);
  GameObject* crate = Crate(f, "Crate", {0, 1.5f, 0});
  auto* rb = crate->GetComponent<Rigidbody>();
  f.Step(5, kStep);
  EXPECT_FALSE(rb->OnPath()) << "falling: still dynamic";
  EXPECT_LT(crate->transform()->position().y, 1.5f);
  f.Step(100, kStep);
  ASSERT_TRUE(rb->OnPath()) << "at rest on the ground";
  const float rest = crate->transform()->position().y;
  EXPECT_NEAR(rest, 0.5f, 0.03f);
  // Carried by its transform, tilted a little: it stays on the ground, without a velocity.
  crate->transform()->SetEulerAngles({-3, 0, 0});
  for (int i = 0; i < 50; ++i) {
    crate->transform()->Translate({0, 0, 0.05f}, Space::Self);
    f.Step(1, kStep);
  }
  EXPECT_TRUE(rb->OnPath());
  EXPECT_FLOAT_EQ(crate->transform()->position().y, rest);
  EXPECT_NEAR(crate->transform()->position().z, 2.5f, 0.01f);
  EXPECT_EQ(rb->velocity(), Vector3{});
}

TEST(Path, AVelocityChangeThrowsItAsADynamicBodyAtRest) {
  Fixture f;
  Rigidbody* rb = OnPaths(f, {{0, 0.5f, 0}})[0];
  GameObject* crate = rb->gameObject();
  for (int i = 0; i < 5; ++i) {
    crate->transform()->Translate({0, 0, 0.06f}, Space::World);  // 3 m/s along z
    f.Step(1, kStep);
  }
  rb->AddForce({6, 0, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb->OnPath());
  EXPECT_EQ(rb->velocity(), (Vector3{6, 0, 0})) << "the throw on a body at rest, not on the path's motion";
  f.Step(10, kStep);
  EXPECT_GT(crate->transform()->position().x, 0.8f) << "thrown";
  f.Step(300, kStep);
  EXPECT_TRUE(rb->OnPath()) << "back on a path once at rest again";
}

TEST(Path, TwoBodiesOnPathsMeetAndHearIt) {
  Fixture f;
  auto bodies = OnPaths(f, {{-2, 0.5f, 0}, {2, 0.5f, 0}});
  GameObject* a = bodies[0]->gameObject();
  GameObject* b = bodies[1]->gameObject();
  a->AddComponent<ContactLog>();
  ContactLog::Journal().clear();
  // Driven towards each other until they touch.
  for (int i = 0; i < 60 && ContactLog::Journal().empty(); ++i) {
    a->transform()->Translate({0.05f, 0, 0}, Space::World);
    b->transform()->Translate({-0.05f, 0, 0}, Space::World);
    f.Step(1, kStep);
  }
  ASSERT_FALSE(ContactLog::Journal().empty());
  EXPECT_EQ(ContactLog::Journal().front(), "C0:CollisionEnter:C1");
  f.Step(1, kStep);
  EXPECT_FALSE(a->GetComponent<Rigidbody>()->OnPath()) << "touching: dynamic";
  EXPECT_FALSE(b->GetComponent<Rigidbody>()->OnPath());
  f.Step(30, kStep);
  EXPECT_GE(b->transform()->position().x - a->transform()->position().x, 0.95f) << "apart, not through each other";
}

// A body with a path clearance is the dynamic body whenever another body comes that near, so
// that the first touch already finds it dynamic: the other one, still on its path, pushes it
// as a kinematic body pushes a dynamic one, and leaves its own path only from the next step.
// Clear of every body again and at rest, it takes its path once more.
TEST(Path, ABodyWithAClearanceIsDynamicNearAnotherBody) {
  struct Case {
    float clearance;
    float gapOffPath;  // the widest gap (m) between the boxes at which it is off its path
  };
  for (const Case c : {Case{0.5f, 0.5f}, Case{1.0f, 1.0f}}) {
    SCOPED_TRACE(c.clearance);
    Fixture f;
    f.BuildOne(kGround);
    GameObject* near = Crate(f, "Near", {-3, 0.5f, 0}, c.clearance);
    GameObject* far = Crate(f, "Far", {0, 0.5f, 0});
    auto* nearRb = near->GetComponent<Rigidbody>();
    auto* farRb = far->GetComponent<Rigidbody>();
    f.Step(20, kStep);
    ASSERT_TRUE(nearRb->OnPath()) << "the ground is no body: it does not keep it off its path";
    ASSERT_TRUE(farRb->OnPath());
    far->AddComponent<ContactLog>();
    ContactLog::Journal().clear();
    float widestOff = 0;
    for (int i = 0; i < 80 && ContactLog::Journal().empty(); ++i) {
      near->transform()->Translate({0.05f, 0, 0}, Space::World);
      const float gap = far->transform()->position().x - near->transform()->position().x - 1;
      f.Step(1, kStep);
      if (!nearRb->OnPath()) widestOff = std::max(widestOff, gap);
    }
    ASSERT_FALSE(ContactLog::Journal().empty());
    EXPECT_EQ(ContactLog::Journal().front(), "Far:CollisionEnter:Near");
    EXPECT_NEAR(widestOff, c.gapOffPath, 0.06f) << "off its path from that near on";
    EXPECT_NEAR(far->transform()->position().x, 0, 1e-4f) << "kinematic in the step of the touch: not pushed";
    EXPECT_FALSE(farRb->OnPath()) << "off its path from the next step";
    // Carried back clear of the other: on its path again once it has rested clear.
    for (int i = 0; i < 60; ++i) {
      near->transform()->Translate({-0.05f, 0, 0}, Space::World);
      f.Step(1, kStep);
    }
    f.Step(20, kStep);
    EXPECT_TRUE(nearRb->OnPath());
  }
}

}  // namespace
}  // namespace path_test
}  // namespace stomp
