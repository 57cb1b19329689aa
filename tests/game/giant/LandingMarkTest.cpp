// The landing ring and the hold hint on the shipped first level: the ring stands where the
// foot in the air comes down and grows as it comes; the hint goes with the first hold and
// comes back after a long idle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/HoldHint.h"
#include "game/giant/LandingMark.h"
#include "platform/input/Input.h"
#include "support/Fixture.h"

namespace stomp {
namespace landing_mark_test {
namespace {

constexpr int kLevel1 = 1;

struct ShippedLevel : ::testing::Test {
  test::Fixture f{STOMP_DATA_DIR};
  void SetUp() override {
    f.LoadScene(kLevel1);
    // No traffic: these tests walk the giant without looking where it treads.
    for (const char* name : {"Spawners", "Walkers"})
      if (GameObject* g = f.engine().Find(name)) f.engine().Destroy(g);
    f.Step(1);
  }
  void Hold(bool held) {
    InputEvent e;
    e.kind = held ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
    f.engine().GetModule<InputModule>().Push(e);
  }
  LandingMark* Mark() { return f.engine().FindWithTag("Player")->GetComponent<LandingMark>(); }
};

using LandingMarkTest = ShippedLevel;
using HoldHintTest = ShippedLevel;

TEST_F(LandingMarkTest, TheRingStandsWhereTheNextFootLandsAndGrowsOnTheWayDown) {
  LandingMark* mark = Mark();
  ASSERT_NE(mark, nullptr);
  ASSERT_TRUE(mark->ring);
  GameManager* gm = GameManager::instance.get();
  std::vector<Vector3> landed;
  gm->zhenDong.AddFunction([&] { landed.push_back(gm->currentPoint->position()); });
  Hold(true);
  // Predictions taken a few frames into each swing, checked at that swing's footfall.
  std::vector<Vector3> predicted;
  std::vector<float> scales;
  size_t seen = 0;
  for (int i = 0; i < 400 && landed.size() < 6; ++i) {
    f.Step(1);
    if (landed.size() != seen) {
      seen = landed.size();
      for (int k = 0; k < 5; ++k) f.Step(1);
      predicted.push_back(mark->landing());
      scales.push_back(mark->ring->localScale().x);
      f.Step(20);
      EXPECT_GT(mark->ring->localScale().x, scales.back()) << "the ring grows as the foot comes down";
      EXPECT_GT(mark->progress(), 0.3f);
    }
  }
  ASSERT_GE(landed.size(), 6u);
  for (size_t k = 0; k + 1 < landed.size() && k < predicted.size(); ++k) {
    EXPECT_NEAR(predicted[k].x, landed[k + 1].x, 0.05f) << "footfall " << k + 1;
    EXPECT_NEAR(predicted[k].z, landed[k + 1].z, 0.05f) << "footfall " << k + 1;
  }
  EXPECT_TRUE(mark->ring->gameObject()->activeSelf());
  // Once the level is over the ring goes.
  gm->GameOver();
  f.Step(2);
  EXPECT_FALSE(mark->ring->gameObject()->activeSelf());
}

TEST_F(HoldHintTest, TheTipGoesWithTheFirstHoldAndComesBackAfterALongIdle) {
  GameObject* hint = nullptr;
  for (GameObject* g : f.engine().AllObjects())
    if (g->GetComponent<HoldHint>()) hint = g->GetComponent<HoldHint>()->hint.get();
  ASSERT_NE(hint, nullptr);
  f.StepSeconds(3.0f);
  EXPECT_TRUE(hint->activeSelf()) << "shown until the first hold";
  Hold(true);
  f.Step(2);
  EXPECT_FALSE(hint->activeSelf());
  Hold(false);
  f.StepSeconds(3.0f);
  EXPECT_FALSE(hint->activeSelf()) << "a short pause keeps it away";
  f.StepSeconds(4.0f);
  EXPECT_TRUE(hint->activeSelf()) << "back after a long idle";
  Hold(true);
  f.Step(2);
  EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
}  // namespace landing_mark_test
}  // namespace stomp
