// The giant's hold-to-walk control and its footfalls, on the fixture giant: a two-step walk
// clip of 2 s moving the giant 1 m/s along +z; the right foot lands at 1 s, the left at 2 s.
#include <gtest/gtest.h>

#include <vector>

#include "game/giant/LevelFixture.h"
#include "game/giant/PlayerCon.h"
#include "platform/anim/Animator.h"

namespace stomp {
namespace walk_test {
namespace {

class WalkTest : public test::LevelFixture {
 protected:
  void SetUp() override {
    Load(test::kLevel1);
    fx.Step(1);  // everything has started
    GameManager* g = gm();
    g->zhenDong.AddFunction([this, g] { landed.push_back(g->currentPoint.get()); });
  }
  // Steps until `n` footfalls have been seen (at most `limit` frames); false on timeout.
  bool StepUntilFootfalls(size_t n, int limit = 400) {
    for (int i = 0; i < limit && landed.size() < n; ++i) fx.Step(1);
    return landed.size() >= n;
  }
  std::vector<GameObject*> Footprints() {
    std::vector<GameObject*> out;
    for (GameObject* g : fx.engine().AllObjects())
      if (g->name == "Footprint") out.push_back(g);
    return out;
  }
  std::vector<Transform*> landed;
};

TEST_F(WalkTest, HoldingWalksTheGiantWithFootfallsOfTheForwardFootInTurn) {
  Hold(true);
  ASSERT_TRUE(StepUntilFootfalls(1));
  EXPECT_EQ(landed[0], right());
  EXPECT_NEAR(giant()->position().z, 1.0f, 0.05f);
  EXPECT_EQ(gm()->otherPoint.get(), left()) << "before the first step the left foot is the other one";
  fx.Step(1);
  EXPECT_EQ(gm()->otherPoint.get(), left());

  ASSERT_TRUE(StepUntilFootfalls(2));
  EXPECT_EQ(landed[1], left());
  EXPECT_EQ(gm()->otherPoint.get(), left()) << "the other foot changes in the next frame";
  fx.Step(1);
  EXPECT_EQ(gm()->otherPoint.get(), right());

  ASSERT_TRUE(StepUntilFootfalls(4));
  EXPECT_EQ(landed, (std::vector<Transform*>{right(), left(), right(), left()}));
  EXPECT_NEAR(giant()->position().z, 4.0f, 0.05f);
  EXPECT_FALSE(gm()->isGameOver);
}

TEST_F(WalkTest, EachFootfallLeavesAFootprintForThreeSecondsOfGameTime) {
  Hold(true);
  ASSERT_TRUE(StepUntilFootfalls(1));
  Hold(false);
  std::vector<GameObject*> prints = Footprints();
  ASSERT_EQ(prints.size(), 1u);
  const Vector3 at = prints[0]->transform()->position();
  EXPECT_NEAR(at.x, right()->position().x, 1e-4f);
  EXPECT_NEAR(at.z, right()->position().z, 1e-4f);
  EXPECT_EQ(prints[0]->transform()->rotation(), Quaternion::Identity());
  EXPECT_EQ(prints[0]->transform()->parent(), nullptr);

  Ref<GameObject> print(prints[0]);
  Time::setTimeScale(0.5f);  // 3 s of game time are 6 s of real time now
  fx.StepSeconds(5.8f);
  EXPECT_TRUE(print);
  fx.StepSeconds(0.4f);
  EXPECT_FALSE(print);
}

TEST_F(WalkTest, ReleasingFreezesThePoseMidStrideAndHoldingAgainResumesIt) {
  Hold(true);
  fx.Step(30);  // the right foot is at the top of its swing
  Hold(false);
  fx.Step(1);
  const Vector3 foot = right()->position(), body = giant()->position();
  EXPECT_GT(foot.y, 1.5f);
  fx.Step(200);
  EXPECT_EQ(right()->position(), foot);
  EXPECT_EQ(giant()->position(), body);
  EXPECT_TRUE(landed.empty());
  EXPECT_FLOAT_EQ(Tagged("Player")->GetComponent<Animator>()->speed, 0.0f);

  Hold(true);
  ASSERT_TRUE(StepUntilFootfalls(1, 40));
  EXPECT_EQ(landed[0], right());
}

TEST_F(WalkTest, AfterTheGameOverEventThePointerHasNoEffect) {
  Hold(true);
  fx.Step(20);
  gm()->GameOverAction.Invoke();
  GameObject* g = Tagged("Player");
  EXPECT_FALSE(g->GetComponent<Animator>()->enabled());
  EXPECT_FALSE(g->GetComponent<PlayerCon>()->enabled());
  const Vector3 body = giant()->position();
  Hold(false);
  fx.Step(2);
  Hold(true);
  fx.Step(200);
  EXPECT_EQ(giant()->position(), body);
  EXPECT_TRUE(landed.empty());
  // The handler left the list when the component was disabled.
  auto raises = CountRaises(gm()->GameOverAction);
  gm()->GameOverAction.Invoke();
  EXPECT_EQ(*raises, 1);
  EXPECT_FALSE(g->GetComponent<PlayerCon>()->enabled());
}

TEST_F(WalkTest, TheForwardFootIsChosenByZAloneAndRecordedBeforeTheRaise) {
  struct Case {
    float leftZ, rightZ;
    bool expectLeft;
  };
  for (Case c : {Case{2, 1, true}, Case{1, 2, false}, Case{1.5f, 1.5f, false}, Case{-1, -2, true}}) {
    SCOPED_TRACE(c.leftZ);
    landed.clear();
    left()->SetPosition({-0.4f, 0, c.leftZ});
    right()->SetPosition({0.4f, 0.3f, c.rightZ});
    Tagged("Player")->SendMessage("ZhenDongCharacater");
    Transform* want = c.expectLeft ? left() : right();
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0], want);
    EXPECT_EQ(gm()->currentPoint.get(), want);
  }
}

}  // namespace
}  // namespace walk_test
}  // namespace stomp
