// The landing ring and the hold hint on the shipped first level: the ring stands where the
// foot in the air comes down and grows as it comes, takes its unsafe form over a car and
// never shows on the title; the hint goes with the first hold and comes back after a long
// idle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/flow/HoldHint.h"
#include "game/giant/LandingMark.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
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

// The ring's two forms: a thin ring over a clear landing, the toothed ring with a cross (its
// own picture, not only its own colour) as soon as a car stands where the foot comes down.
TEST_F(LandingMarkTest, TheRingTellsAnUnsafeLandingByItsForm) {
  LandingMark* mark = Mark();
  ASSERT_TRUE(mark->safeMark && mark->unsafeMark);
  EXPECT_NE(mark->safeMark->sprite.get(), mark->unsafeMark->sprite.get()) << "one picture for both forms";
  Hold(true);
  GameManager* gm = GameManager::instance.get();
  int footfalls = 0;
  gm->zhenDong.AddFunction([&] { ++footfalls; });
  for (int i = 0; i < 200 && footfalls < 2; ++i) f.Step(1);
  f.Step(4);
  EXPECT_TRUE(mark->safe());
  EXPECT_TRUE(mark->safeMark->gameObject()->activeInHierarchy());
  EXPECT_FALSE(mark->unsafeMark->gameObject()->activeInHierarchy());
  // A car of the street standing (driving at speed 0) on the coming landing.
  const Vector3 at = mark->landing();
  GameObject* car = f.engine().Instantiate(*f.content().LoadTemplate("templates/cars/sedan.json"));
  car->transform()->SetPosition({at.x, 0.4f, at.z});
  f.Step(1);
  car->SendMessage("GameOverShow");
  car->transform()->SetPosition({at.x, 0.4f, at.z});
  f.Step(2);
  EXPECT_FALSE(mark->safe());
  EXPECT_TRUE(mark->unsafeMark->gameObject()->activeInHierarchy());
  EXPECT_FALSE(mark->safeMark->gameObject()->activeInHierarchy());
}

TEST(LandingMarkTitle, TheTitleShowsNoRing) {
  test::Fixture f{STOMP_DATA_DIR};
  f.LoadScene(0);
  f.Step(30);
  // The title's giant stands at ease: whatever ring a giant there carries stays hidden.
  for (GameObject* g : f.engine().AllObjects()) {
    if (g->name == "LandingRing") {
      EXPECT_FALSE(g->activeInHierarchy());
    }
    if (LandingMark* mark = g->GetComponent<LandingMark>(); mark && mark->ring) {
      EXPECT_FALSE(mark->ring->gameObject()->activeInHierarchy());
    }
  }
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
