// The level controller: wake and start calls, foot bookkeeping, progress, win and loss.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/giant/LevelFixture.h"
#include "kit/ui/UIGame.h"
#include "kit/ui/UIPage.h"
#include "platform/ui/Slider.h"

namespace stomp {
namespace game_manager_test {
namespace {

// Drives the level controller through the shared level fixture and checks what it leaves behind:
// slider value, pages, analytics events, log lines and time scale. Most tests load the feet level
// and run one frame so that the controller has started, then move the giant along z or call the
// controller directly and step again, because progress and foot bookkeeping are brought up to date
// in the frame update. The app id lives in the process environment, so it is cleared before and
// after each test; a leftover value would change the SDK path of the next one.
class GameManagerTest : public test::LevelFixture {
 protected:
  GameManagerTest() { unsetenv("STOMP_SOCIAL_APP_ID"); }
  ~GameManagerTest() override { unsetenv("STOMP_SOCIAL_APP_ID"); }

  void StartFeetLevel() {
    Load(test::kFeet);
    fx.Step(1);
  }
  void PlaceGiantAt(float z) { giant()->SetPosition({0, 0, z}); }
  // Takes a pointer to member so that one helper serves both result pages, and reads the UI
  // instance at the call, so a level must be loaded first.
  UIPage* Page(Ref<UIPage> UIGame::*slot) { return (UIGame::instance.get()->*slot).get(); }
};

struct SceneCase {
  int scene;
  const char* name;
};

class LevelStartTest : public GameManagerTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(LevelStartTest, EveryLevelPublishesItselfAndReportsItsStartUnderItsName) {
  Load(GetParam().scene);
  ASSERT_NE(gm(), nullptr);
  EXPECT_EQ(gm()->gameObject()->name, "Finish");
  EXPECT_TRUE(Analytics::Events().empty()) << "reported when the level starts, not when it wakes";
  fx.Step(1);
  EXPECT_EQ(EventCount(ProgressionStatus::Start, GetParam().name), 1);
  // The total is checked too, so an extra event with another status or name also fails.
  EXPECT_EQ(Analytics::Events().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTest,
                         ::testing::Values(SceneCase{test::kLevel1, "Level1"}, SceneCase{test::kLevel2, "Level2"}));

TEST_F(GameManagerTest, SocialSdkWithoutAppIdLogsTheFailureOnce) {
  StartFeetLevel();
  // Further frames give a repeated attempt the chance to log again.
  fx.Step(5);
  EXPECT_EQ(Log::Count("Failed to Initialize the Quorvix SDK"), 1);
  EXPECT_EQ(SocialSdk::activateAppCount(), 0);
}

TEST_F(GameManagerTest, SocialSdkAlreadyInitialisedOnlyGetsTheActivateAppEvent) {
  setenv("STOMP_SOCIAL_APP_ID", "test-app", 1);
  bool ownHideShow = false;
  // Must come before the level loads: the controller then finds the SDK initialised when it
  // starts.
  SocialSdk::Initialize([] {}, [&](bool) { ownHideShow = true; });
  ASSERT_TRUE(SocialSdk::IsInitialized());
  // Taken as a baseline, so that only the call made by the level start is measured.
  const int before = SocialSdk::activateAppCount();
  StartFeetLevel();
  EXPECT_EQ(SocialSdk::activateAppCount(), before + 1);
  // No second initialisation: the hide/show callback is still the first one.
  SocialSdk::SetGameShown(false);
  EXPECT_TRUE(ownHideShow);
  // Had the level installed its own callback, hiding would have set the time scale to 0, as in the
  // next test.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Log::Count("Failed to Initialize the Quorvix SDK"), 0);
}

TEST_F(GameManagerTest, HidingBehindTheSdkStopsTimeAndShowingRestoresFullSpeed) {
  setenv("STOMP_SOCIAL_APP_ID", "test-app", 1);
  StartFeetLevel();
  EXPECT_EQ(SocialSdk::activateAppCount(), 1);
  SocialSdk::SetGameShown(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  // A scale set while hidden shows that full speed is written, not an earlier value put back: 0.6
  // becomes 1.
  Time::setTimeScale(0.6f);
  SocialSdk::SetGameShown(true);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, OtherPointIsTheLeftFootUntilTheFirstStepThenTheFootNotLanded) {
  StartFeetLevel();
  EXPECT_EQ(gm()->currentPoint.get(), left());
  EXPECT_EQ(gm()->otherPoint.get(), left());
  gm()->currentPoint = right();  // a landing without a step event changes nothing yet
  fx.Step(1);
  EXPECT_EQ(gm()->otherPoint.get(), left());

  gm()->currentPoint = left();
  gm()->zhenDong.Invoke();
  EXPECT_EQ(gm()->otherPoint.get(), left()) << "recomputed in the next frame update";
  fx.Step(1);
  EXPECT_EQ(gm()->otherPoint.get(), right());
  // No step event here: once the first step has happened, each frame works out the other foot from
  // currentPoint.
  gm()->currentPoint = right();
  fx.Step(1);
  EXPECT_EQ(gm()->otherPoint.get(), left());
}

TEST_F(GameManagerTest, ProgressIsTheShareOfTheWayToTheFinishClampedByTheSlider) {
  StartFeetLevel();
  struct Case {
    float z, progress;
  };
  // The finish is at z 10 and the start at 0, so 2.5 gives 0.25, while -3 would give -0.3 and is
  // clamped to 0. 9.9 stays just short of a win.
  for (Case c : {Case{0, 0}, Case{5, 0.5f}, Case{2.5f, 0.25f}, Case{-3, 0}, Case{9.9f, 0.99f}}) {
    PlaceGiantAt(c.z);
    fx.Step(1);
    EXPECT_NEAR(gm()->slider->value(), c.progress, 1e-5f) << "z " << c.z;
  }
  EXPECT_FALSE(gm()->isGameOver);
}

class FinishTest : public GameManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(FinishTest, ReachingOrPassingTheFinishWinsExactlyOnce) {
  StartFeetLevel();
  auto raises = CountRaises(gm()->GameOverAction);
  PlaceGiantAt(GetParam());
  // The giant stays at or past the finish for all five frames, so counts of one show that the win
  // does not repeat.
  fx.Step(5);
  EXPECT_TRUE(gm()->isGameOver);
  EXPECT_EQ(*raises, 1);
  EXPECT_EQ(Log::Count("执行"), 1);
  EXPECT_EQ(EventCount(ProgressionStatus::Complete, "Feet"), 1);
  EXPECT_EQ(EventCount(ProgressionStatus::Fail, "Feet"), 0);
  EXPECT_FLOAT_EQ(gm()->slider->value(), 1.0f);
  EXPECT_TRUE(Page(&UIGame::pageSucceeded)->State());
  EXPECT_FALSE(Page(&UIGame::pageFailed)->State());
}

// At the finish's z, and beyond it (the slider clamps).
INSTANTIATE_TEST_SUITE_P(Feet, FinishTest, ::testing::Values(10.0f, 14.0f));

TEST_F(GameManagerTest, WinningWithoutHandlersStillOpensThePageAndReports) {
  StartFeetLevel();
  // With the event emptied, the page and the report can only come from the controller itself.
  gm()->GameOverAction.Clear();
  PlaceGiantAt(10);
  fx.Step(2);
  EXPECT_TRUE(Page(&UIGame::pageSucceeded)->State());
  EXPECT_EQ(EventCount(ProgressionStatus::Complete, "Feet"), 1);
}

TEST_F(GameManagerTest, GameOverLosesWithoutRaisingTheGameOverEventAndIsNotGuarded) {
  StartFeetLevel();
  auto raises = CountRaises(gm()->GameOverAction);
  gm()->GameOver();
  fx.Step(1);
  EXPECT_TRUE(gm()->isGameOver);
  EXPECT_TRUE(Page(&UIGame::pageFailed)->State());
  EXPECT_EQ(EventCount(ProgressionStatus::Fail, "Feet"), 1);
  // No frame runs before the next check, so the second report is made inside the call, although
  // the game is already over.
  gm()->GameOver();
  EXPECT_EQ(EventCount(ProgressionStatus::Fail, "Feet"), 2);
  EXPECT_EQ(*raises, 0);
  EXPECT_EQ(Log::Count("执行"), 0);
}

TEST_F(GameManagerTest, ProgressKeepsBeingWrittenAfterTheEnd) {
  StartFeetLevel();
  gm()->GameOver();
  PlaceGiantAt(5);
  fx.Step(1);
  EXPECT_NEAR(gm()->slider->value(), 0.5f, 1e-5f);
  EXPECT_EQ(Log::Count("执行"), 0);
}

TEST_F(GameManagerTest, AFinishOnTheStartLineIsReportedOnceAndNeverWins) {
  StartFeetLevel();
  // The way is now zero long and has no share to compute. Three frames then show that the line is
  // logged once, not per frame.
  gm()->transform()->SetPosition({0, 0, 0});
  fx.Step(3);
  EXPECT_EQ(Log::Count("GameManager: the finish lies on the giant's start; no progress"), 1);
  EXPECT_FLOAT_EQ(gm()->slider->value(), 0.0f);
  EXPECT_FALSE(gm()->isGameOver);
}

TEST_F(GameManagerTest, ReturnSceneLoadsTheFirstScene) {
  StartFeetLevel();
  // A Ref turns false when its object is destroyed, which proves that the old controller went with
  // its scene.
  Ref<GameManager> old(gm());
  old->ReturnScene();
  fx.Step(1);
  EXPECT_EQ(fx.engine().activeSceneIndex(), 0);
  EXPECT_EQ(fx.engine().activeSceneName(), "Level1");
  EXPECT_FALSE(old);
  ASSERT_NE(gm(), nullptr);
  fx.Step(1);
  EXPECT_EQ(EventCount(ProgressionStatus::Start, "Level1"), 1);
}

}  // namespace
}  // namespace game_manager_test
}  // namespace stomp
