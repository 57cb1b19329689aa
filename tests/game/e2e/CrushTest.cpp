// Walking into a car or a person on a shipped level: the pointer is held, a parked car or
// a standing person is put where the swinging foot will come down, and the level must be
// lost exactly once: the street freezes, one second of game time later the failed page
// comes in and one fail event is reported under the level's name.
#include <gtest/gtest.h>

#include "StreetLevel.h"
#include "game/giant/TriggerEnemy.h"
#include "platform/core/Time.h"

namespace stomp::test {
namespace crush_test {
namespace {

constexpr int kLevel1 = 1;
const char* const kLevel1Name = "Level 1";
constexpr size_t kCalibrationSteps = 4;

struct Obstacle {
  const char* what;
  const char* templatePath;
  float height;  // where its origin goes above the ground so that it rests there
};

class WalkInto : public ::testing::TestWithParam<Obstacle> {};

TEST_P(WalkInto, LosesOnceWithTheFailedPageIn) {
  const std::vector<Footfall> clean = StreetLevel::CleanWalk(kLevel1, kCalibrationSteps);
  ASSERT_EQ(clean.size(), kCalibrationSteps);
  const Footfall& target = clean[2];

  StreetLevel level(kLevel1);
  level.Hold(true);
  ASSERT_TRUE(level.StepUntilFootfalls(2));
  ASSERT_EQ(level.footfalls()[1].frame, clean[1].frame) << "the walk is not deterministic";
  // Armed: the swinging foot has been above the arming height; put the obstacle below it.
  ASSERT_TRUE(level.StepUntilSwingAbove(TriggerEnemy::kArmHeight));
  ASSERT_EQ(level.gm()->otherPoint->gameObject()->name, target.foot);
  level.Step();
  level.PlaceStill(GetParam().templatePath, {target.at.x, GetParam().height, target.at.z});

  const Vector3 giantBefore = level.engine().FindWithTag("Player")->transform()->position();
  ASSERT_TRUE(level.StepUntilStreetFreezes(300)) << "the foot came down on the " << GetParam().what << " and nothing";
  // The crush came at the footfall, not somewhere later in the walk.
  EXPECT_LE(level.frame(), target.frame + 3);
  EXPECT_EQ(level.gameOverRaises(), 1) << "the street freezes once, when the losing pause starts";
  EXPECT_EQ(level.Progressions(ProgressionStatus::Fail, kLevel1Name), 0) << "reported after the pause, not at once";
  EXPECT_FALSE(level.PageIn("Canvas/PageFailed"));
  EXPECT_FALSE(level.gm()->isGameOver);

  // Still holding the pointer: two seconds of game time cover the pause and the page.
  for (int i = 0; i < 200; ++i) level.Step();
  EXPECT_EQ(level.Progressions(ProgressionStatus::Fail, kLevel1Name), 1);
  EXPECT_EQ(level.Progressions(ProgressionStatus::Complete, kLevel1Name), 0);
  EXPECT_EQ(level.gameOverRaises(), 1);
  EXPECT_TRUE(level.PageIn("Canvas/PageFailed"));
  EXPECT_FALSE(level.PageIn("Canvas/PageSucceeded"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the crush slow-down ends with the pause";
  const Vector3 giantAfter = level.engine().FindWithTag("Player")->transform()->position();
  EXPECT_LT(giantAfter.z - giantBefore.z, 4.0f) << "the giant froze at the crush";
  const float frozenZ = giantAfter.z;
  for (int i = 0; i < 120; ++i) level.Step();
  EXPECT_FLOAT_EQ(level.engine().FindWithTag("Player")->transform()->position().z, frozenZ);
  EXPECT_EQ(level.Progressions(ProgressionStatus::Fail, kLevel1Name), 1) << "one crush, one fail event";
}

INSTANTIATE_TEST_SUITE_P(Street, WalkInto,
                         ::testing::Values(Obstacle{"car", "templates/cars/sedan.json", 0.4f},
                                           Obstacle{"person", "templates/people/person0.json", 0.0f}),
                         [](const ::testing::TestParamInfo<Obstacle>& i) { return std::string(i.param.what); });

TEST(EmptyStreet, HoldingThePointerWalksToTheFinishAndWinsOnce) {
  StreetLevel level(kLevel1);
  level.Hold(true);
  ASSERT_TRUE(level.StepUntilGameOver(2400));
  for (int i = 0; i < 150; ++i) level.Step();
  EXPECT_EQ(level.Progressions(ProgressionStatus::Complete, kLevel1Name), 1);
  EXPECT_EQ(level.Progressions(ProgressionStatus::Fail, kLevel1Name), 0);
  EXPECT_EQ(level.gameOverRaises(), 1);
  EXPECT_TRUE(level.PageIn("Canvas/PageSucceeded"));
  EXPECT_FALSE(level.PageIn("Canvas/PageFailed"));
}

}  // namespace
}  // namespace crush_test
}  // namespace stomp::test
