// What the player sees of the moments on a shipped level: a thrown car's body hops, tips and
// turns on its own and comes back to rest, leaving skid marks and dust; the giant turns
// see-through while he stands between the camera and a car; the finish throws paper that
// tumbles down and is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "StreetLevel.h"
#include "game/actors/CarCon.h"
#include "game/effects/PaperConfetti.h"
#include "game/giant/GiantSeeThrough.h"
#include "platform/render/Renderer.h"

namespace stomp::test {
namespace feel_show_test {
namespace {

constexpr int kLevel1 = 1;

// A car of the street standing in its lane (driving, at speed 0) at `at`.
GameObject* StandingCar(StreetLevel& level, Vector3 at) {
  GameObject* car = level.PlaceStill("templates/cars/sedan.json", at);
  car->GetComponent<CarCon>()->SetEnabled(true);
  level.Step();
  car->SendMessage("GameOverShow");
  car->transform()->SetPosition(at);
  return car;
}

bool Exists(StreetLevel& level, const char* name) {
  for (GameObject* root : level.engine().RootObjects())
    if (root->name == name) return true;
  return false;
}

TEST(Throw, TheBodyHopsTipsAndTurnsThenRestsWithSkidMarksAndDust) {
  const Footfall target = StreetLevel::CleanFootfall(kLevel1, 2);
  StreetLevel level(kLevel1);
  const float side = target.at.x < 0 ? -1.0f : 1.0f;
  GameObject* car = StandingCar(level, {target.at.x + side * 2.6f, 0.4f, target.at.z});
  Transform* body = car->transform()->Find("Body");
  ASSERT_NE(body, nullptr);
  const Vector3 rest = body->localPosition();
  level.Hold(true);
  ASSERT_TRUE(level.StepUntilFootfalls(3));
  ASSERT_TRUE(car->GetComponent<CarCon>()->isFly) << "the footfall did not throw the car";
  float highest = 0, tipped = 0;
  for (int i = 0; i < 60; ++i) {
    level.Step();
    highest = std::max(highest, body->localPosition().y - rest.y);
    tipped = std::max(tipped, std::fabs(body->localRotation().w) < 0.999f ? 1.0f : 0.0f);
  }
  EXPECT_GT(highest, 0.5f) << "the body did not hop";
  EXPECT_GT(tipped, 0.0f) << "the body did not turn";
  EXPECT_NEAR(body->localPosition().y, rest.y, 1e-4f) << "the body is not back at rest";
  EXPECT_NEAR(std::fabs(body->localRotation().w), 1.0f, 1e-4f);
  EXPECT_TRUE(Exists(level, "Skid"));
  EXPECT_TRUE(Exists(level, "CarDust"));
  EXPECT_FALSE(level.gm()->isGameOver);
}

TEST(SeeThrough, TheGiantFadesWhileHeStandsBetweenTheCameraAndACar) {
  StreetLevel level(kLevel1);
  level.Step(30);
  GameObject* giant = level.engine().FindWithTag("Player");
  auto* see = giant->GetComponent<GiantSeeThrough>();
  ASSERT_NE(see, nullptr);
  auto* part = see->body->GetChild(0)->gameObject()->GetComponent<Renderer>();
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(see->covering());
  EXPECT_EQ(part->EffectiveColor().a, 1.0f);
  // Behind his torso as the camera sees it, on the ground.
  const Vector3 eye = level.engine().FindWithTag("MainCamera")->transform()->position();
  const Vector3 torso = giant->transform()->position() + Vector3{0, 5, 0};
  const Vector3 behind = eye + (torso - eye) * ((eye.y - 0.4f) / (eye.y - torso.y));
  GameObject* car = StandingCar(level, {behind.x, 0.4f, behind.z});
  level.Step(20);
  EXPECT_TRUE(see->covering());
  EXPECT_LT(part->EffectiveColor().a, 0.5f) << "the giant still hides the car";
  level.engine().Destroy(car);
  level.Step(20);
  EXPECT_FALSE(see->covering());
  EXPECT_EQ(part->EffectiveColor().a, 1.0f);
}

TEST(Confetti, PaperTumblesDownAtTheFinishAndIsGone) {
  StreetLevel level(kLevel1);
  level.Hold(true);
  ASSERT_TRUE(level.StepUntilGameOver(2400));
  PaperConfetti* paper = nullptr;
  for (int i = 0; i < 90 && !paper; ++i) {
    level.Step();
    for (GameObject* root : level.engine().RootObjects())
      if (root->name == "Confetti") paper = root->GetComponent<PaperConfetti>();
  }
  ASSERT_NE(paper, nullptr) << "no confetti at the finish";
  ASSERT_GT(paper->pieces(), 10);
  Transform* piece = paper->transform()->GetChild(0);
  const Quaternion before = piece->localRotation();
  level.Step(30);
  const float peak = piece->position().y;
  EXPECT_LT(std::fabs(Quaternion::Dot(before, piece->localRotation())), 0.999f) << "the paper does not turn";
  level.Step(60);
  EXPECT_LT(piece->position().y, peak) << "the paper does not come down";
  Ref<PaperConfetti> ref(paper);
  level.Step(240);
  EXPECT_FALSE(ref) << "the confetti stays";
}

}  // namespace
}  // namespace feel_show_test
}  // namespace stomp::test
