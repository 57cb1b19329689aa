// What a level shows around the walk: near misses counted at the footfall that passes a car
// closely; the succeeded page's result line; the pause (time stands still and goes on where
// it was; a second finger pauses while the first holds); the settings switches reaching the
// mixer and the haptics switch; the first level's stop hint; and result pages whose buttons
// match their actions on every level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "StreetLevel.h"
#include "game/actors/CarCon.h"
#include "game/flow/HapticManager.h"
#include "game/flow/LevelStats.h"
#include "game/flow/PauseMenu.h"
#include "game/flow/Progress.h"
#include "game/flow/SettingsMenu.h"
#include "game/giant/StopHint.h"
#include "kit/audio/AudioManager.h"
#include "platform/core/Time.h"
#include "platform/data/Content.h"
#include "platform/data/Include.h"
#include "platform/data/Json.h"
#include "platform/ui/Text.h"

namespace stomp::test {
namespace level_pages_test {
namespace {

constexpr int kLevel1 = 1;

template <class T>
T* OnCanvas(StreetLevel& level) {
  GameObject* canvas = level.ByPath("Canvas");
  return canvas ? canvas->GetComponent<T>() : nullptr;
}

TEST(NearMiss, AFootfallCloseBesideACarCountsOnceAndAFarOneNot) {
  // Where the third footfall of an undisturbed walk comes down.
  const Footfall target = StreetLevel::CleanFootfall(kLevel1, 2);
  const struct {
    float gap;  // metres between the foot's box and the car's, across the street
    int nearMisses;
  } cases[] = {{0.25f, 1}, {1.5f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    StreetLevel level(kLevel1);
    // On the outer side of the foot, so that the other foot's way stays clear.
    const float side = target.at.x < 0 ? -1.0f : 1.0f;
    const float x = target.at.x + side * (0.55f + 0.85f + c.gap);
    level.PlaceStill("templates/cars/sedan.json", {x, 0.4f, target.at.z});
    level.Hold(true);
    ASSERT_TRUE(level.StepUntilFootfalls(4));
    EXPECT_FALSE(level.gm()->isGameOver);
    LevelStats* stats = OnCanvas<LevelStats>(level);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->nearMisses(), c.nearMisses);
  }
}

TEST(ResultLine, TheSucceededPageShowsTheTimeAndTheNearMisses) {
  StreetLevel level(kLevel1);
  level.Hold(true);
  ASSERT_TRUE(level.StepUntilGameOver(2400));
  level.Step(60);
  GameObject* line = level.ByPath("Canvas/PageSucceeded/Panel/Result");
  ASSERT_NE(line, nullptr);
  const std::string text = line->GetComponent<Text>()->text;
  EXPECT_EQ(text.rfind("Time ", 0), 0u) << text;
  EXPECT_NE(text.find("Near misses 0"), std::string::npos) << text;
  const float shown = std::stof(text.substr(5));
  EXPECT_NEAR(shown, OnCanvas<LevelStats>(level)->elapsed(), 0.06f);
  EXPECT_GT(shown, 5.0f);
}

TEST(Pause, TimeStandsStillAndTheWalkGoesOnWhereItWas) {
  StreetLevel level(kLevel1);
  level.Hold(true);
  level.Step(60);
  PauseMenu* pause = OnCanvas<PauseMenu>(level);
  ASSERT_NE(pause, nullptr);
  Transform* giant = level.engine().FindWithTag("Player")->transform();

  // By the button and by Escape (the phone's back button): both pause and both resume.
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "button");
    auto toggle = [&] {
      if (!byKey) return pause->Toggle();
      for (auto kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
        InputEvent e;
        e.kind = kind;
        e.key = KeyCode::Escape;
        level.engine().GetModule<InputModule>().Push(e);
        level.Step();
      }
    };
    toggle();
    EXPECT_TRUE(pause->paused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(level.ByPath("Canvas/PagePause")->activeSelf());
    const Vector3 at = giant->position();
    level.Step(90);
    EXPECT_EQ(giant->position(), at) << "the giant walked on while paused";
    toggle();
    EXPECT_FALSE(pause->paused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(level.ByPath("Canvas/PagePause")->activeSelf());
    level.Step(30);
    EXPECT_GT(giant->position().z, at.z + 1.0f) << "the walk did not go on";
  }
}

TEST(Pause, PressingThePauseButtonIsNoStep) {
  StreetLevel level(kLevel1);
  level.Step(5);
  Transform* giant = level.engine().FindWithTag("Player")->transform();
  const Vector3 at = giant->position();
  // The button in the top right corner, pressed for a third of a second.
  InputEvent e;
  e.kind = InputEvent::Kind::PointerDown;
  e.position = {0.917f, 0.953f};
  level.engine().GetModule<InputModule>().Push(e);
  level.Step(20);
  EXPECT_EQ(giant->position(), at) << "the giant walked while the pause button was pressed";
  e.kind = InputEvent::Kind::PointerUp;
  level.engine().GetModule<InputModule>().Push(e);
  level.Step();
  EXPECT_TRUE(OnCanvas<PauseMenu>(level)->paused());
  OnCanvas<PauseMenu>(level)->Resume();
  level.Hold(true);
  level.Step(30);
  EXPECT_GT(giant->position().z, at.z + 1.0f) << "a press on the street walks again";
}

TEST(Pause, ASecondFingerPausesWhileTheFirstHolds) {
  StreetLevel level(kLevel1);
  level.Hold(true);
  level.Step(60);
  Transform* giant = level.engine().FindWithTag("Player")->transform();
  // A second finger taps the pause button while the first keeps holding the street.
  InputEvent e;
  e.finger = 1;
  e.position = {0.917f, 0.953f};
  for (auto kind : {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}) {
    e.kind = kind;
    level.engine().GetModule<InputModule>().Push(e);
    level.Step();
  }
  PauseMenu* pause = OnCanvas<PauseMenu>(level);
  ASSERT_TRUE(pause->paused());
  const Vector3 at = giant->position();
  level.Step(30);
  EXPECT_EQ(giant->position(), at);
  pause->Resume();
  level.Step(30);
  EXPECT_GT(giant->position().z, at.z + 1.0f) << "the first finger, still down, walks on after the pause";
}

TEST(Settings, SwitchesReachTheMixerAndTheHapticsSwitch) {
  StreetLevel level(kLevel1);
  level.Step();
  SettingsMenu* menu = OnCanvas<SettingsMenu>(level);
  ASSERT_NE(menu, nullptr);
  menu->Open();
  EXPECT_TRUE(level.ByPath("Canvas/PageSettings")->activeSelf());
  menu->Toggle(SettingsMenu::kMusic);
  menu->Toggle(SettingsMenu::kVibration);
  EXPECT_EQ(Progress::Get().settings, (PlayerSettings{true, false, false}));
  ASSERT_NE(AudioManager::Instance(), nullptr);
  EXPECT_EQ(AudioManager::Instance()->MusicVolume(), 0.0f);
  EXPECT_EQ(AudioManager::Instance()->SfxVolume(), 1.0f);
  ASSERT_NE(HapticManager::Instance(), nullptr);
  EXPECT_FALSE(HapticManager::Instance()->enabled());
  EXPECT_EQ(level.ByPath("Canvas/PageSettings/Panel/ToggleMusic/Caption")->GetComponent<Text>()->text, "OFF");
  menu->Toggle(SettingsMenu::kMusic);
  menu->Toggle(SettingsMenu::kVibration);
  EXPECT_EQ(AudioManager::Instance()->MusicVolume(), 1.0f);
  EXPECT_TRUE(HapticManager::Instance()->enabled());
  menu->Close();
  EXPECT_FALSE(level.ByPath("Canvas/PageSettings")->activeSelf());
  Progress::Load();
}

// The hint warns of a footfall that would come down on a car, a second or more before it
// lands, and never of a car that the steps pass by.
TEST(StopHint, ShowsOnlyBeforeAnUnsafeFootfallASecondAheadAndHidesOnLettingGo) {
  // Where and when the fourth footfall of an undisturbed walk comes down.
  const Footfall target = StreetLevel::CleanFootfall(kLevel1, 3);
  const struct {
    const char* what;
    float dx;  // the car's offset across the street from that footfall
    bool warned;
  } cases[] = {{"a car under the footfall", 0.0f, true}, {"a car beside the steps", 5.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreetLevel level(kLevel1);
    StopHint* hint = level.ByPath("Canvas/StopHint")->GetComponent<StopHint>();
    ASSERT_NE(hint, nullptr);
    // A car of the street standing in its lane (driving, at speed 0).
    GameObject* car = level.PlaceStill("templates/cars/sedan.json", {target.at.x + c.dx, 0.4f, target.at.z});
    CarCon* con = car->GetComponent<CarCon>();
    con->SetEnabled(true);
    level.Step();
    car->SendMessage("GameOverShow");
    car->transform()->SetPosition({target.at.x + c.dx, 0.4f, target.at.z});
    level.Hold(true);
    long long first = -1;
    while (level.frame() < target.frame + 30 && level.gm() && !level.gm()->isGameOver && level.gameOverRaises() == 0) {
      level.Step();
      if (hint->showing() && first < 0) first = level.frame();
    }
    if (!c.warned) {
      EXPECT_EQ(first, -1) << "warned at frame " << first;
      continue;
    }
    ASSERT_GE(first, 0) << "no warning before the car was stepped on";
    EXPECT_GE(target.frame - first, 60) << "the warning came less than a second ahead";
    level.Hold(false);
    level.Step();
    EXPECT_FALSE(hint->showing());
  }
}

// Every level's result pages: no two buttons with one caption, and the succeeded page's
// first button goes on to the next level, or on the last level to the endless street.
TEST(ResultPages, ButtonsMatchTheirActionsOnEveryLevel) {
  namespace fs = std::filesystem;
  std::ifstream pin(fs::path(STOMP_DATA_DIR) / "project.json");
  const Json project = Json::parse(pin);
  // The levels follow the title; the streets built in the game come after them.
  int levels = 0;
  for (const Json& s : project["scenes"]) levels += s["path"].get<std::string>().rfind("scenes/level", 0) == 0;
  ASSERT_GE(levels, 20);
  Content data(STOMP_DATA_DIR);
  for (int i = 1; i <= levels; ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const std::string file = "scenes/level" + std::to_string(i) + ".json";
    std::ifstream in(fs::path(STOMP_DATA_DIR) / file);
    Json scene = Json::parse(in);
    // The pages are parts the scenes share: read them in place, as the game does.
    Includes parts;
    SpliceIncludes(scene, file, data, parts);
    const Json* canvas = nullptr;
    for (const Json& o : scene["objects"])
      if (o.value("name", "") == "Canvas") canvas = &o;
    ASSERT_NE(canvas, nullptr);
    int pages = 0;
    for (const Json& page : (*canvas)["children"]) {
      if (page.value("name", "") != "PageSucceeded" && page.value("name", "") != "PageFailed") continue;
      ++pages;
      std::set<std::string> captions;
      std::vector<std::pair<std::string, std::string>> buttons;  // caption, method
      for (const Json& b : page["children"][0]["children"]) {
        if (!b.contains("children")) continue;
        for (const Json& c : b["components"])
          if (c["type"] == "UIButton") {
            const std::string caption = b["children"][0]["components"][1]["text"];
            EXPECT_TRUE(captions.insert(caption).second) << page["name"] << ": two buttons say " << caption;
            buttons.emplace_back(caption, c["PointerClick"][0]["method"]);
          }
      }
      ASSERT_EQ(buttons.size(), 2u);
      EXPECT_EQ(buttons[1], (std::pair<std::string, std::string>{"MENU", "ReturnScene"}));
      if (page["name"] == "PageFailed")
        EXPECT_EQ(buttons[0], (std::pair<std::string, std::string>{"RETRY", "Retry"}));
      else if (i == levels)
        EXPECT_EQ(buttons[0], (std::pair<std::string, std::string>{"ENDLESS STREET", "Endless"}));
      else
        EXPECT_EQ(buttons[0], (std::pair<std::string, std::string>{"NEXT LEVEL", "Next"}));
    }
    EXPECT_EQ(pages, 2) << "the succeeded and failed pages";
  }
}

}  // namespace
}  // namespace level_pages_test
}  // namespace stomp::test
