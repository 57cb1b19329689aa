/*
 * Loads a scene from the fixture project and drives the UI objects as the scene data wires them,
 * so callback lists, tweens and components are tested together. The fixture steps one frame after
 * loading, and each test starts from the registry object found through UIGame::instance. From
 * there tests bring a page in, let time pass, press a button found by name among the page's
 * children and look at what its lists did. Pages finish coming in only after frames have run, so
 * the waits belong to the sequence.
 */
#include <gtest/gtest.h>

#include "kit/tween/TweenAlpha.h"
#include "kit/tween/TweenScale.h"
#include "kit/ui/UIButton.h"
#include "kit/ui/UIButtonSwitch.h"
#include "kit/ui/UIGame.h"
#include "kit/ui/UIHudArea.h"
#include "kit/ui/UIPage.h"
#include "kit/ui/UIPopTip.h"
#include "platform/data/Dump.h"
#include "platform/ui/CanvasGroup.h"
#include "support/Fixture.h"

namespace stomp {
namespace level_data_test {
namespace {

using test::Fixture;

// An eighth of a second has an exact binary value, so sums of frames carry no rounding: 0.375 s is
// three frames.
constexpr float kFrame = 0.125f;

// The pages scene of the fixture project: a failed and a succeeded page whose
// onIn / onOut lists drive tween operations, with buttons wired to page and tip
// operations.
struct LevelDataTest : ::testing::Test {
  Fixture f{Fixture::FixturesDir() + "/ui"};
  UIGame* game = nullptr;

  void SetUp() override {
    f.LoadScene(0);
    game = UIGame::instance.get();
    // A fatal assertion, so a test body doesn't run with a null registry pointer.
    ASSERT_NE(game, nullptr);
    f.Step();
  }
  void Seconds(float s) { f.StepSeconds(s, kFrame); }
};

TEST_F(LevelDataTest, TheRegistryHoldsThePagesTipsAndHudOfTheScene) {
  ASSERT_TRUE(game->pageFailed);
  ASSERT_TRUE(game->pageSucceeded);
  EXPECT_EQ(game->pageFailed->gameObject()->name, "PageFailed");
  EXPECT_TRUE(game->popTipGeneral);
  EXPECT_TRUE(game->areaHud);
  EXPECT_FALSE(game->pageMenu);
}

TEST_F(LevelDataTest, TheFailedPageComesInThroughItsTweenAndAButtonTakesItOut) {
  UIPage* page = game->pageFailed.get();
  GameObject* obj = page->gameObject();
  EXPECT_FALSE(obj->activeSelf());
  page->In();
  EXPECT_TRUE(obj->activeSelf()) << "activeWhenIn";
  Seconds(1.0f);
  EXPECT_TRUE(page->State());
  // The page state is already true after one second; these two extra frames give the alpha tween
  // time to reach its end.
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(obj->GetComponent<CanvasGroup>()->alpha, 1) << "onIn ran TweenAlpha.In";

  auto* retry = obj->transform()->Find("ButtonRetry")->gameObject()->GetComponent<UIButton>();
  PointerEventData click;
  click.clickCount = 1;
  retry->OnPointerClick(click);
  Seconds(0.375f);  // the page goes out next frame; its tween counts from the frame after
  EXPECT_FALSE(page->State());
  EXPECT_FLOAT_EQ(obj->GetComponent<CanvasGroup>()->alpha, 0) << "onOut ran TweenAlpha.Out";
  EXPECT_EQ(game->popTipGeneral->infos.size(), 1u) << "the click also queued a tip";
  EXPECT_TRUE(obj->activeSelf());
  // Going out and deactivating are separate stages: the object is still active once the fade has
  // ended, and two frames later it's off.
  Seconds(0.25f);
  EXPECT_FALSE(obj->activeSelf()) << "disactiveWhenOut after delayDisactive";
}

TEST_F(LevelDataTest, TheSucceededPageSwitchButtonSetsThePageStateFromItsOnList) {
  UIPage* page = game->pageSucceeded.get();
  page->In();
  Seconds(0.75f);
  ASSERT_TRUE(page->State());
  auto* next = page->transform()->Find("ButtonNext")->gameObject()->GetComponent<UIButtonSwitch>();
  // The switch acts on the press, so no click event is needed, and its On list has changed the
  // page by the time the call returns.
  next->OnPointerDown(PointerEventData{});
  EXPECT_TRUE(next->State());
  EXPECT_FALSE(page->State()) << "On wrote State = false with its fixed argument";
}

TEST_F(LevelDataTest, TheHomeButtonReloadsTheFirstSceneThroughTheLevelController) {
  UIPage* page = game->pageSucceeded.get();
  page->In();
  Seconds(0.75f);
  auto* home = page->transform()->Find("ButtonHome")->gameObject()->GetComponent<UIButton>();
  // The reload destroys the registry that game points to. This Ref can be tested afterwards, while
  // the raw pointer must no longer be used, hence the fresh read of UIGame::instance below.
  Ref<UIGame> before(game);
  PointerEventData click;
  click.clickCount = 1;
  home->OnPointerClick(click);
  f.Step();
  EXPECT_FALSE(before) << "the old scene is gone";
  ASSERT_TRUE(UIGame::instance);
  EXPECT_FALSE(UIGame::instance->pageSucceeded->gameObject()->activeSelf());
}

TEST_F(LevelDataTest, PagesAndTheirStateAppearInTheDump) {
  game->pageSucceeded->In();
  Seconds(0.75f);
  // The page is brought in first so that a true state exists to be found in the dumped text.
  std::string dump = DumpState(f.engine()).dump();
  EXPECT_NE(dump.find("\"UIPage\""), std::string::npos);
  EXPECT_NE(dump.find("\"delayDisactive\""), std::string::npos);
  EXPECT_NE(dump.find("\"state\":true"), std::string::npos);
}

}  // namespace
}  // namespace level_data_test
}  // namespace stomp
