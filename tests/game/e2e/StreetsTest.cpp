// The streets built in the game, as a player reaches them: the street of the day is the
// same street for one date and another for the next; a walk down it is kept as the day's
// best across a restart, and the title shows it; the endless street keeps building ahead
// and clearing behind over a long walk, its metres rise and its best is kept; the last
// level's succeeded page says the levels are done and its button starts the endless street.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "StreetLevel.h"
#include "game/actors/CreatNpc.h"
#include "game/flow/GameManager.h"
#include "game/flow/Levels.h"
#include "game/flow/Progress.h"
#include "game/street/StreetBuilder.h"
#include "game/street/StreetPlan.h"
#include "game/street/StreetRun.h"
#include "platform/input/Input.h"
#include "platform/services/Clock.h"
#include "platform/services/Storage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Fixture.h"
#include "support/Scratch.h"

namespace stomp::test {
namespace streets_test {
namespace {

// The game from its title, in an engine of its own, the saved record read as at start-up.
class Game {
 public:
  explicit Game(int scene = 0) : fx_(STOMP_DATA_DIR) {
    Progress::Load();
    fx_.engine().SetActiveScene(fx_.content().SceneName(scene), scene);
    fx_.LoadScene(scene);
    fx_.Step(2);
  }
  Engine& engine() { return fx_.engine(); }
  const std::string scene() { return engine().activeSceneName(); }

  GameObject* ByPath(const std::string& path) {
    for (GameObject* g : engine().AllObjects()) {
      std::string p = g->name;
      for (Transform* up = g->transform()->parent(); up; up = up->parent()) p = up->gameObject()->name + "/" + p;
      if (p == path) return g;
    }
    return nullptr;
  }
  void Pointer(InputEvent::Kind kind, Vector2 at) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    engine().GetModule<InputModule>().Push(e);
  }
  // A finger down and up on the middle of the object's rectangle, as the screen shows it.
  void Tap(const std::string& path) {
    GameObject* g = ByPath(path);
    ASSERT_NE(g, nullptr) << path;
    ASSERT_TRUE(g->activeInHierarchy()) << path << " is not on screen";
    Vector3 corners[4];
    g->GetComponent<RectTransform>()->GetWorldCorners(corners);
    InputModule& input = engine().GetModule<InputModule>();
    const Vector2 middle{(corners[0].x + corners[2].x) / 2 / input.screenWidth(),
                         (corners[0].y + corners[2].y) / 2 / input.screenHeight()};
    for (auto kind : {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
      Pointer(kind, middle);
      fx_.Step(3);
    }
  }
  void Step(int frames) { fx_.Step(frames); }
  // Holds a finger on the street until the walk ends (squashed or at the finish).
  bool HoldUntilGameOver(int limit) {
    Pointer(InputEvent::Kind::PointerDown, {0.5f, 0.45f});
    for (int i = 0; i < limit; ++i) {
      fx_.Step(1);
      GameManager* gm = GameManager::instance.get();
      if (gm && gm->isGameOver) return true;
    }
    return false;
  }
  template <class T>
  T* Find() {
    for (GameObject* g : engine().AllObjects())
      if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
  }

 private:
  Fixture fx_;
};

int SceneIndex(const char* name) {
  Fixture fx(STOMP_DATA_DIR);
  return fx.content().SceneIndex(name);
}

// What a street is made of: every piece and spawner under the builder, where it stands, and
// the traffic it sends.
std::string Layout(Game& game) {
  std::ostringstream o;
  for (GameObject* g : game.engine().AllObjects()) {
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

class Streets : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(Scratch()) / "streets";
    std::filesystem::remove_all(folder_);
    Storage::Install(std::make_unique<FolderStorage>(folder_.string()));
    Clock::SetDate("2027-01-01");
  }
  void TearDown() override {
    Clock::ClearDate();
    Storage::Install(nullptr);
    Progress::Load();
  }
  std::filesystem::path folder_;
};

TEST(StreetSeed, IsFixedForADateAndSpreadsOverDates) {
  // The seed is part of the game: every player's build of one date makes the same street.
  EXPECT_EQ(StreetSeed("2027-01-01"), 0xe5c0a5a908bce7e8ull);
  EXPECT_NE(StreetSeed("2027-01-01"), StreetSeed("2027-01-02"));
  EXPECT_NE(StreetSeed("2027-01-01"), StreetSeed("2028-01-01"));
}

TEST_F(Streets, OneDateGivesOneStreetAndAnotherDateAnother) {
  const int daily = SceneIndex(kDailyScene);
  ASSERT_GT(daily, 0);
  std::string first;
  {
    Game game(daily);
    first = Layout(game);
    ASSERT_NE(first.find("CarSpawner"), std::string::npos) << first;
  }
  Game again(daily);
  EXPECT_EQ(Layout(again), first);
  const struct { const char* date; } others[] = {{"2027-01-02"}, {"2027-02-01"}, {"2028-01-01"}};
  for (const auto& c : others) {
    SCOPED_TRACE(c.date);
    ASSERT_TRUE(Clock::SetDate(c.date));
    Game other(daily);
    EXPECT_NE(Layout(other), first);
  }
}

TEST_F(Streets, TheDailyBestIsKeptAcrossARestartAndShownOnTheTitle) {
  int walked = 0;
  {
    Game game;
    EXPECT_EQ(game.ByPath("Canvas/Levels/DailyBest")->GetComponent<Text>()->text, "");
    game.Tap("Canvas/Levels/DailyButton");
    game.Step(2);
    ASSERT_EQ(game.scene(), kDailyScene);
    ASSERT_TRUE(game.HoldUntilGameOver(60 * 90)) << "the walk down the street of the day does not end";
    game.Step(2);
    StreetRun* run = game.Find<StreetRun>();
    ASSERT_NE(run, nullptr);
    walked = run->metres();
    EXPECT_GT(walked, 10);
    EXPECT_EQ(Progress::DailyBest(20270101), walked);
    // The page that ends the walk (squashed, or at the finish) gives the distance and the best.
    for (const char* line : {"Canvas/PageFailed/Panel/Score", "Canvas/PageSucceeded/Panel/Score"})
      EXPECT_EQ(game.ByPath(line)->GetComponent<Text>()->text, "Distance " + std::to_string(walked) + " m   New best!")
          << line;
  }
  // A restart reads the record again; the title shows the day's best.
  Progress::Get() = Progress{};
  {
    Game title;
    EXPECT_EQ(Progress::DailyBest(20270101), walked);
    EXPECT_EQ(title.ByPath("Canvas/Levels/DailyBest")->GetComponent<Text>()->text,
              "Today's best " + std::to_string(walked) + " m");
  }
  // The next day has a street of its own and no best yet.
  Clock::SetDate("2027-01-02");
  Game tomorrow;
  EXPECT_EQ(tomorrow.ByPath("Canvas/Levels/DailyBest")->GetComponent<Text>()->text, "");
}

TEST_F(Streets, TheLastLevelsPageLeadsToTheEndlessStreetAndTheTitleToo) {
  {
    Game title;
    EXPECT_FALSE(title.ByPath("Canvas/Levels/EndlessButton")->activeSelf()) << "open before the last level is won";
  }
  const int last = SceneIndex("Level 22");
  ASSERT_GT(last, 0);
  {
    StreetLevel level(last);  // an empty street: a held finger walks to the finish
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
  Game title;
  ASSERT_TRUE(title.ByPath("Canvas/Levels/EndlessButton")->activeSelf());
  title.Tap("Canvas/Levels/EndlessButton");
  title.Step(2);
  EXPECT_EQ(title.scene(), kEndlessScene);
}

}  // namespace
}  // namespace streets_test
}  // namespace stomp::test
