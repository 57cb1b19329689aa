// TravelSpeed: an animator's pace follows its object's travel along the object's own axis
// (moved here by hand each frame, as a path or a push would move it).
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/TravelSpeed.h"
#include "support/Fixture.h"

namespace stomp {
namespace travel_speed_test {
namespace {

constexpr float kDt = 0.125f;  // exact in binary

struct Travel {
  const char* what;
  float yaw;     // the object's turn about y, degrees
  Vector3 step;  // world metres per frame
  float pace;    // the animator's speed that follows (distancePerLoop 2 m)
};

class Pace : public ::testing::TestWithParam<Travel> {};

TEST_P(Pace, FollowsTheTravelAlongTheAxis) {
  test::Fixture f;
  GameObject* g = f.BuildOne(R"({"name": "Cart", "id": "cart", "components": [
      {"type": "Animator", "speed": 5},
      {"type": "TravelSpeed", "animator": {"ref": "cart", "component": "Animator"}, "axis": [0, 0, -1],
       "distancePerLoop": 2}]})");
  g->transform()->SetRotation(Quaternion::Euler(0, GetParam().yaw, 0));
  Animator* a = g->GetComponent<Animator>();
  f.Step(1, kDt);
  EXPECT_FLOAT_EQ(a->speed, 0) << "nothing measured yet";
  for (int i = 0; i < 3; ++i) {
    g->transform()->SetPosition(g->transform()->position() + GetParam().step);
    f.Step(1, kDt);
    EXPECT_NEAR(a->speed, GetParam().pace, 1e-4f) << "frame " << i;
  }
  f.Step(1, kDt);
  EXPECT_FLOAT_EQ(a->speed, 0) << "standing";
}

INSTANTIATE_TEST_SUITE_P(Ways, Pace,
                         ::testing::Values(Travel{"forward", 0, {0, 0, -0.5f}, 2.0f},        // 4 m/s over 2 m
                                           Travel{"turned", 90, {-0.25f, 0, 0}, 1.0f},       // its axis is world -x
                                           Travel{"slantwise", 0, {0.5f, 0, -0.25f}, 1.0f},  // only the part along
                                           Travel{"backwards", 0, {0, 0, 0.5f}, 0.0f},       // no playing backwards
                                           Travel{"sideways", 0, {0.5f, 0, 0}, 0.0f},        // a throw across
                                           Travel{"up", 0, {0, 0.5f, 0}, 0.0f}),
                         [](const ::testing::TestParamInfo<Travel>& i) { return std::string(i.param.what); });

TEST(TravelSpeed, ADisabledStretchIsNoTravel) {
  test::Fixture f;
  GameObject* g = f.BuildOne(R"({"name": "Cart", "id": "cart", "components": [
      {"type": "Animator"},
      {"type": "TravelSpeed", "animator": {"ref": "cart", "component": "Animator"}, "distancePerLoop": 1}]})");
  auto* travel = g->GetComponent<TravelSpeed>();
  f.Step(1, kDt);
  travel->SetEnabled(false);
  g->transform()->SetPosition({0, 0, 10});  // moved while off
  f.Step(1, kDt);
  travel->SetEnabled(true);
  f.Step(1, kDt);
  EXPECT_FLOAT_EQ(g->GetComponent<Animator>()->speed, 0);
}

}  // namespace
}  // namespace travel_speed_test
}  // namespace stomp
