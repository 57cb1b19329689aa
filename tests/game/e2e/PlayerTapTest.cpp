// Taps as a player makes them on a shipped level: the first touch anywhere on the street
// walks the giant; after a car crush the failed page answers RETRY as soon as it starts
// coming in, with no pause button left on it; reduced motion keeps the losing pause but
// neither the slow motion nor the camera shake.
#include <gtest/gtest.h>

#include "StreetLevel.h"
#include "game/flow/Progress.h"
#include "game/giant/TriggerEnemy.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/vcam/ImpulseListener.h"

namespace stomp::test {
namespace player_tap_test {
namespace {

constexpr int kLevel1 = 1;
constexpr float kDt = 1.0f / 60.0f;

void Touch(StreetLevel& level, InputEvent::Kind kind, Vector2 at) {
  InputEvent e;
  e.kind = kind;
  e.position = at;
  level.engine().GetModule<InputModule>().Push(e);
}

// The middle of an interface object's rectangle as the screen shows it (0..1, bottom left).
Vector2 Middle(StreetLevel& level, GameObject* g) {
  Vector3 c[4];
  g->GetComponent<RectTransform>()->GetWorldCorners(c);
  InputModule& input = level.engine().GetModule<InputModule>();
  return {(c[0].x + c[2].x) / 2 / input.screenWidth(), (c[0].y + c[2].y) / 2 / input.screenHeight()};
}

float GiantZ(StreetLevel& level) { return level.engine().FindWithTag("Player")->transform()->position().z; }

TEST(FirstTouch, AnywhereOnTheStreetWalksTheGiant) {
  const struct {
    const char* where;
    Vector2 at;
  } cases[] = {{"middle", {0.5f, 0.5f}},
               {"over the level tip", {0.5f, 0.7f}},
               {"over the hold hint", {0.5f, 0.12f}},
               {"over the stop hint", {0.5f, 0.22f}},
               {"top left", {0.1f, 0.9f}},
               {"bottom right", {0.9f, 0.05f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    StreetLevel level(kLevel1);
    const float z0 = GiantZ(level);
    Touch(level, InputEvent::Kind::PointerDown, c.at);
    level.Step(30);
    EXPECT_GT(GiantZ(level), z0 + 0.5f) << "the first touch did not move the giant";
  }
}

// A parked car put where `target` (an undisturbed walk's footfall) comes down; steps (holding) until the crush.
void CrushACar(StreetLevel& level, const Footfall& target) {
  level.Hold(true);
  ASSERT_TRUE(level.StepUntilFootfalls(2));
  ASSERT_TRUE(level.StepUntilSwingAbove(TriggerEnemy::kArmHeight));
  level.Step();
  level.PlaceStill("templates/cars/sedan.json", {target.at.x, 0.4f, target.at.z});
  ASSERT_TRUE(level.StepUntilStreetFreezes(300)) << "no crush";
  level.Hold(false);
}

TEST(FailedPage, RetryAnswersAsSoonAsThePageComesInAndThePauseButtonIsGone) {
  const Footfall target = StreetLevel::CleanFootfall(kLevel1, 2);
  StreetLevel level(kLevel1);
  CrushACar(level, target);
  ASSERT_GT(GiantZ(level), 3.0f);
  // 1.9 s of real time after the crush: the pause alone takes 1 / 0.6 s of it.
  for (float t = 0; t < 1.9f; t += kDt) level.Step();
  ASSERT_FALSE(level.ByPath("Canvas/PauseButton")->activeInHierarchy()) << "a pause button on the result page";
  GameObject* retry = level.ByPath("Canvas/PageFailed/Panel/Retry");
  ASSERT_NE(retry, nullptr);
  ASSERT_TRUE(retry->activeInHierarchy()) << "the failed page is not coming in yet";
  const Vector2 at = Middle(level, retry);
  Touch(level, InputEvent::Kind::PointerDown, at);
  level.Step(2);
  Touch(level, InputEvent::Kind::PointerUp, at);
  level.Step(3);
  // Restarted: a fresh level with the giant back at the start (the old one is kept as it fell).
  ASSERT_NE(level.gm(), nullptr);
  EXPECT_FALSE(level.gm()->isGameOver);
  EXPECT_NEAR(GiantZ(level), 0.0f, 0.01f) << "RETRY did not restart the level";
}

TEST(ReducedMotion, KeepsTheLosingPauseWithoutSlowMotionOrShake) {
  const Footfall target = StreetLevel::CleanFootfall(kLevel1, 2);
  Progress::Get().settings.reducedMotion = true;
  StreetLevel level(kLevel1);
  ImpulseListener* listener = level.engine().FindWithTag("MainCamera")->GetComponent<ImpulseListener>();
  ASSERT_NE(listener, nullptr);
  float shake = 0;
  level.Hold(true);
  for (int i = 0; i < 30; ++i) {
    level.Step();
    shake = std::max(shake, listener->Offset().Magnitude());
  }
  CrushACar(level, target);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "slow motion at the crush";
  int frames = 0;
  while (!level.gm()->isGameOver && frames < 200) {
    level.Step();
    shake = std::max(shake, listener->Offset().Magnitude());
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 1.0f, 2 * kDt) << "the losing pause is one second of game time";
  EXPECT_EQ(shake, 0.0f) << "the camera shook";
  Progress::Get().settings.reducedMotion = false;
}

}  // namespace
}  // namespace player_tap_test
}  // namespace stomp::test
