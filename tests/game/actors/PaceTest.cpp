// The kinds a level brings in on top of the street's rules: a car or a person at its own
// speed, and one that waits where the level put it until the giant comes near (a parked car
// pulling out into its lane, a group at the kerb, standing still there).
#include <gtest/gtest.h>

#include "StreetLevel.h"
#include "game/actors/Pace.h"
#include "platform/anim/Animator.h"

namespace stomp {
namespace pace_test {
namespace {

using test::FloatOf;
using test::StreetLevel;

constexpr Vector3 kFacingMinusX{-1, 0, 0};  // a car facing -x drives towards +x
constexpr Vector3 kFacingPlusX{1, 0, 0};    // a person facing +x walks towards +x

Pace* AddPace(Component* actor, const std::string& fields) {
  Pace* p = actor->gameObject()->AddComponent<Pace>();
  Json j = Json::parse("{" + fields + "}");
  if (j.contains("speed")) p->speed = j["speed"].get<float>();
  if (j.contains("waitWithin")) p->waitWithin = j["waitWithin"].get<float>();
  if (j.contains("pullOut")) p->pullOut = j["pullOut"].get<float>();
  return p;
}

TEST(Pace, CarsAndPeopleGoTheirOwnSpeedAlongTheirWay) {
  const struct {
    const char* what;
    bool car;
    const char* fields;
    float metresInOneSecond;
  } cases[] = {
      {"a fast car", true, R"("speed": 5.5)", 5.5f},
      {"a car at the rule's speed", true, R"("speed": 0)", 3.0f},
      {"a jogger", false, R"("speed": 2.4)", 2.4f},
      {"a walker at the rule's speed", false, R"("speed": 0)", 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreetLevel level;
    Component* actor = c.car ? static_cast<Component*>(level.AddCar({0, 0, 0}, kFacingMinusX))
                             : static_cast<Component*>(level.AddEnemy({0, 0, 0}, kFacingPlusX));
    AddPace(actor, c.fields);
    level.Step(8);
    EXPECT_NEAR(actor->transform()->position().x, c.metresInOneSecond, 1e-3f);
    EXPECT_NEAR(actor->transform()->position().z, 0, 1e-4f);
  }
}

TEST(Pace, AStoppedOrThrownCarIsNotDrivenOn) {
  StreetLevel level;
  level.gm->currentPoint = level.left;
  level.gm->otherPoint = level.right;
  CarCon* stopped = level.AddCar({0, 0, 0}, kFacingMinusX);
  AddPace(stopped, R"("speed": 5.5)");
  level.left->SetPosition({1, 0, 0});  // planted ahead of it: the rule stops it for good
  level.Step();
  level.left->SetPosition({100, 0, 100});
  level.Step(8);
  EXPECT_FLOAT_EQ(FloatOf(*stopped, "m_speed"), 0);
  EXPECT_NEAR(stopped->transform()->position().x, 0, 1e-4f);

  CarCon* thrown = level.AddCar({0, 0, 20}, kFacingMinusX);
  AddPace(thrown, R"("speed": 5.5)");
  level.Step();
  const float before = thrown->transform()->position().x;
  thrown->isFly = true;
  level.Step();
  // Only the rule's own motion is undone while flying: the pace adds nothing.
  EXPECT_NEAR(thrown->transform()->position().x, before, 1e-4f);
}

TEST(Pace, AWaitingActorStandsUntilTheGiantIsNearThenMovesOff) {
  const struct {
    const char* what;
    bool car;
    float pullOut;
  } cases[] = {{"a parked car pulling out", true, 2.3f}, {"a person at the kerb", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreetLevel level;  // the giant stands at z -20
    Component* actor = c.car ? static_cast<Component*>(level.AddCar({-13, 0, 30}, kFacingMinusX))
                             : static_cast<Component*>(level.AddEnemy({-7, 0, 30}, kFacingPlusX));
    Pace* pace = AddPace(actor, R"("waitWithin": 10, "pullOut": )" + std::to_string(c.pullOut));
    const Vector3 start = actor->transform()->position();
    level.Step(16);
    EXPECT_TRUE(pace->waiting());
    EXPECT_NEAR((actor->transform()->position() - start).Magnitude(), 0, 1e-4f);
    auto* ani = actor->GetComponent<Animator>();
    if (!c.car) {
      ASSERT_NE(ani, nullptr);
      EXPECT_EQ(ani->speed, 0) << "walking on the spot";
    }
    level.giant->SetPosition({0, 0, 19.9f});  // 10.1 m away: still waiting
    level.Step();
    EXPECT_TRUE(pace->waiting());
    level.giant->SetPosition({0, 0, 20});
    level.Step(16);  // 2 s
    EXPECT_FALSE(pace->waiting());
    const Vector3 moved = actor->transform()->position() - start;
    EXPECT_NEAR(moved.x, c.car ? 6.0f : 2.0f, 1e-3f);
    EXPECT_NEAR(moved.z, c.pullOut, 1e-3f);  // pulled out over 1.2 s, then straight on
    if (!c.car) {
      EXPECT_EQ(ani->speed, 1);
    }
  }
}

}  // namespace
}  // namespace pace_test
}  // namespace stomp
