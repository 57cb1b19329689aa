/*
 * Builds a page and a button from JSON, drives them by hand and asks the audio manager which
 * sounds are playing afterwards. `SoundTest` loads the game data, and `Playing` turns the
 * manager's units into asset paths that the tests compare.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/audio/AudioManager.h"
#include "kit/audio/AudioUnit.h"
#include "kit/ui/UIButton.h"
#include "kit/ui/UIPage.h"
#include "support/Fixture.h"

namespace stomp {
namespace uisound_test {
namespace {

using test::Fixture;

// The game's own data: its audio service resource and the interface click sound.
struct SoundTest : ::testing::Test {
  Fixture f{Fixture::FixturesDir() + "/../../data"};

  // Sounds now playing, by the name of their definition.
  std::vector<std::string> Playing() {
    std::vector<std::string> names;
    // Skips empty slots, idle units and units without a definition. Duplicates stay in, so two
    // overlapping plays of one sound count as two in `Plays`.
    for (const Ref<AudioUnit>& u : AudioManager::Instance()->audioUnits)
      if (u && u->IsPlaying() && u->AudioData()) names.push_back(u->AudioData()->assetPath);
    return names;
  }
  int Plays() { return static_cast<int>(Playing().size()); }
};

TEST_F(SoundTest, APagePlaysItsSoundsOnlyWhenItsStepsRun) {
  auto* page = f.BuildOne(R"({"name": "Page", "components": [{"type": "UIPage", "delayIn": 0.5,
      "audioIn": {"asset": "audio/sounds/UIClick.json"}, "audioOut": {"asset": "audio/sounds/WinSting.json"}}]})")
                   ->GetComponent<UIPage>();
  f.Step();
  page->In();
  f.StepSeconds(0.25f, 0.125f);
  page->Out();  // cancels the in sound
  f.Step(1, 0.125f);
  EXPECT_EQ(Playing(), std::vector<std::string>{"audio/sounds/WinSting.json"}) << "only the out sound";
  page->In();
  auto clickPlaying = [this] {
    auto names = Playing();
    return std::find(names.begin(), names.end(), "audio/sounds/UIClick.json") != names.end();
  };
  // The cancelled first `In` would have fallen due within these three frames. The new one is at
  // 0.375 s of its 0.5 s delay, so the click must wait for the fourth.
  f.StepSeconds(0.375f, 0.125f);
  EXPECT_FALSE(clickPlaying());
  f.Step(1, 0.125f);
  EXPECT_TRUE(clickPlaying());
}

TEST_F(SoundTest, EveryPressPlaysTheClickSound) {
  auto* b = f.BuildOne(R"({"name": "Button", "components": [{"type": "UIButton",
      "audioClick": {"asset": "audio/sounds/UIClick.json"}}]})")
                ->GetComponent<UIButton>();
  f.Step();
  b->OnPointerDown(PointerEventData{});
  b->OnPointerDown(PointerEventData{});
  b->OnPointerUp(PointerEventData{});
  // No frame runs between the presses, and the release adds no sound.
  EXPECT_EQ(Plays(), 2);
}

}  // namespace
}  // namespace uisound_test
}  // namespace stomp
