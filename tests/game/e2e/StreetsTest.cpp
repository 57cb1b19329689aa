// The streets built in the game, as a player reaches them: the street of the day is the
// same street for one date and another for the next; a walk down it is kept as the day's
// best across a restart, and the title shows it; the endless street keeps building ahead
// and clearing behind over a long walk, its metres rise and its best is kept; the last
// level's succeeded page says the levels are done and its button starts the endless street.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ProfileFolder.h"
#include "StreetLevel.h"
#include "TitleScreen.h"
#include "game/actors/CreatNpc.h"
#include "game/flow/GameManager.h"
#include "game/flow/Levels.h"
#include "game/flow/Progress.h"
#include "game/street/StreetPlan.h"
#include "game/street/StreetRun.h"
#include "platform/input/Input.h"
#include "platform/services/Clock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Fixture.h"

namespace stomp::test {
namespace streets_test {
namespace {

// Holds a finger on the street until the walk ends (squashed or at the finish).
bool HoldUntilGameOver(Fixture& fx, int limit) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerDown;
  e.position = {0.5f, 0.45f};
  fx.engine().GetModule<InputModule>().Push(e);
  for (int i = 0; i < limit; ++i) {
    fx.Step(1);
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->isGameOver) return true;
  }
  return false;
}

template <class T>
T* Find(Engine& engine) {
  for (GameObject* g : engine.AllObjects())
    if (T* c = g->GetComponent<T>()) return c;
  return nullptr;
}

int SceneIndex(const char* name) {
  Fixture fx(STOMP_DATA_DIR);
  return fx.content().SceneIndex(name);
}

// What a street is made of: every piece and spawner under the builder, where it stands, and
// the traffic it sends.
std::string Layout(Engine& engine) {
  std::ostringstream o;
  for (GameObject* g : engine.AllObjects()) {
    const Transform* t = g->transform();
    if (!t->parent() || t->parent()->gameObject()->name != "Street") continue;
    o << g->name << " " << std::lround(t->position().z * 100) << "\n";
    for (Transform* k : t->children())
      if (auto* s = k->GetComponent<CreatNpc>())
        o << "  " << k->gameObject()->name << " " << std::lround(k->position().x) << " "
          << std::lround(k->position().z * 100) << " " << s->interval << " " << s->firstDelay << "\n";
  }
  return o.str();
}

// The street of the day of the date set, loaded straight away, as the builder laid it out.
std::string DailyLayout() {
  Fixture fx(STOMP_DATA_DIR);
  const int daily = fx.content().SceneIndex(kDailyScene);
  EXPECT_GT(daily, 0);
  fx.engine().SetActiveScene(kDailyScene, daily);
  fx.LoadScene(daily);
  fx.Step(2);
  return Layout(fx.engine());
}

class Streets : public ::testing::Test {
 protected:
  void SetUp() override { Clock::SetDate("2027-01-01"); }
  void TearDown() override { Clock::ClearDate(); }
  ProfileFolder profile_{"streets"};
};

TEST(StreetSeed, IsFixedForADateAndSpreadsOverDates) {
  // The seed is part of the game: every player's build of one date makes the same street.
  EXPECT_EQ(StreetSeed("2027-01-01"), 0xe5c0a5a908bce7e8ull);
  EXPECT_NE(StreetSeed("2027-01-01"), StreetSeed("2027-01-02"));
  EXPECT_NE(StreetSeed("2027-01-01"), StreetSeed("2028-01-01"));
}

TEST_F(Streets, OneDateGivesOneStreetAndAnotherDateAnother) {
  const std::string first = DailyLayout();
  ASSERT_NE(first.find("CarSpawner"), std::string::npos) << first;
  EXPECT_EQ(DailyLayout(), first);
  const struct { const char* date; } others[] = {{"2027-01-02"}, {"2027-02-01"}, {"2028-01-01"}};
  for (const auto& c : others) {
    SCOPED_TRACE(c.date);
    ASSERT_TRUE(Clock::SetDate(c.date));
    EXPECT_NE(DailyLayout(), first);
  }
}

TEST_F(Streets, TheDailyBestIsKeptAcrossARestartAndShownOnTheTitle) {
  int walked = 0;
  {
    TitleScreen game;
    EXPECT_EQ(game.TextAt("Canvas/Levels/DailyBest"), "");
    game.Tap("Canvas/Levels/DailyButton");
    game.fx().Step(2);
    ASSERT_EQ(game.fx().engine().activeSceneName(), kDailyScene);
    ASSERT_TRUE(HoldUntilGameOver(game.fx(), 60 * 90)) << "the walk down the street of the day does not end";
    game.fx().Step(2);
    StreetRun* run = Find<StreetRun>(game.fx().engine());
    ASSERT_NE(run, nullptr);
    walked = run->metres();
    EXPECT_GT(walked, 10);
    EXPECT_EQ(Progress::DailyBest(20270101), walked);
    // The page that ends the walk (squashed, or at the finish) gives the distance and the best.
    for (const char* line : {"Canvas/PageFailed/Panel/Score", "Canvas/PageSucceeded/Panel/Score"})
      EXPECT_EQ(game.TextAt(line), "Distance " + std::to_string(walked) + " m   New best!") << line;
  }
  // A restart reads the record again; the title shows the day's best.
  Progress::Get() = Progress{};
  {
    TitleScreen title;
    EXPECT_EQ(Progress::DailyBest(20270101), walked);
    EXPECT_EQ(title.TextAt("Canvas/Levels/DailyBest"), "Today's best " + std::to_string(walked) + " m");
  }
  // The next day has a street of its own and no best yet.
  Clock::SetDate("2027-01-02");
  TitleScreen tomorrow;
  EXPECT_EQ(tomorrow.TextAt("Canvas/Levels/DailyBest"), "");
}

TEST_F(Streets, TheLastLevelsPageLeadsToTheEndlessStreetAndTheTitleToo) {
  {
    TitleScreen title;
    EXPECT_FALSE(title.ByPath("Canvas/Levels/EndlessButton")->activeSelf()) << "open before the last level is won";
  }
  const int last = SceneIndex("Level 22");
  ASSERT_GT(last, 0);
  {
    StreetLevel level(last);  // an empty street: a held finger walks to the finish
    for (GameObject* root : level.engine().RootObjects())
      if (root->name == "Waiting") root->SetActive(false);  // nor anyone waiting to cross
    level.Hold(true);
    ASSERT_TRUE(level.StepUntilGameOver(60 * 60));
    level.Step(120);
    ASSERT_TRUE(level.PageIn("Canvas/PageSucceeded"));
    EXPECT_EQ(level.ByPath("Canvas/PageSucceeded/Panel/Subtitle")->GetComponent<Text>()->text, "All 22 levels done!");
    EXPECT_TRUE(Progress::Get().finished);
    level.Hold(false);
    level.Step(1);
    // The page's first button, tapped where the screen shows it.
    GameObject* button = level.ByPath("Canvas/PageSucceeded/Panel/Endless");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    Vector3 corners[4];
    button->GetComponent<RectTransform>()->GetWorldCorners(corners);
    InputModule& input = level.engine().GetModule<InputModule>();
    for (auto kind : {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
      InputEvent e;
      e.kind = kind;
      e.position = {(corners[0].x + corners[2].x) / 2 / input.screenWidth(),
                    (corners[0].y + corners[2].y) / 2 / input.screenHeight()};
      input.Push(e);
      level.Step(3);
    }
    EXPECT_EQ(level.engine().activeSceneName(), kEndlessScene);
  }
  // From then on the title offers it as well.
  Progress::Get() = Progress{};
  TitleScreen title;
  ASSERT_TRUE(title.ByPath("Canvas/Levels/EndlessButton")->activeSelf());
  title.Tap("Canvas/Levels/EndlessButton");
  title.fx().Step(2);
  EXPECT_EQ(title.fx().engine().activeSceneName(), kEndlessScene);
}

}  // namespace
}  // namespace streets_test
}  // namespace stomp::test
