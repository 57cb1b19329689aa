// The title as a player uses it. The settings page: a finger taps SETTINGS, then one of the
// switches; each tap changes its own setting and no other, and the choice is there again
// after a restart (a new engine reading the same saved record). The level picker opens on
// the page that holds the next level.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TitleScreen.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/Progress.h"
#include "platform/services/Localization.h"
#include "platform/services/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Scratch.h"

namespace stomp::test {
namespace title_tap_test {
namespace {

using Title = TitleScreen;

class TitleTap : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(Scratch()) / "settings_tap";
    std::filesystem::remove_all(folder_);
    Storage::Install(std::make_unique<FolderStorage>(folder_.string()));
  }
  void TearDown() override {
    Storage::Install(nullptr);
    Progress::Load();
  }
  std::filesystem::path folder_;
};

TEST_F(TitleTap, EachSwitchChangesOnlyItsOwnSettingAndIsKeptAcrossARestart) {
  const struct {
    const char* toggle;
    PlayerSettings after;  // from all on, after one tap of this switch
  } cases[] = {
      {"ToggleSound", {false, true, true}},
      {"ToggleMusic", {true, false, true}},
      {"ToggleVibration", {true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toggle);
    std::filesystem::remove_all(folder_);
    {
      Title title;
      ASSERT_EQ(Progress::Get().settings, PlayerSettings{});
      title.Tap("Canvas/Levels/SettingsButton");
      ASSERT_TRUE(title.ByPath("Canvas/PageSettings")->activeSelf()) << "SETTINGS did not open its page";
      title.Tap("Canvas/PageSettings/Panel/" + std::string(c.toggle));
      EXPECT_EQ(Progress::Get().settings, c.after);
      EXPECT_EQ(title.Caption(c.toggle), "OFF");
    }
    // A restart: the record is read again and the page shows what was chosen.
    Progress::Get() = Progress{};
    Title again;
    EXPECT_EQ(Progress::Get().settings, c.after);
    again.Tap("Canvas/Levels/SettingsButton");
    for (const char* other : {"ToggleSound", "ToggleMusic", "ToggleVibration"})
      EXPECT_EQ(again.Caption(other), std::string(other) == c.toggle ? "OFF" : "ON") << other;
    // A second tap puts the switch back, and only it.
    again.Tap("Canvas/PageSettings/Panel/" + std::string(c.toggle));
    EXPECT_EQ(Progress::Get().settings, PlayerSettings{});
  }
}

// Reduced motion starts off; its switch turns it on, and only it, and the choice is kept.
TEST_F(TitleTap, TheReducedMotionSwitchTurnsItOnAloneAndIsKept) {
  PlayerSettings reduced;
  reduced.reducedMotion = true;
  {
    Title title;
    title.Tap("Canvas/Levels/SettingsButton");
    EXPECT_EQ(title.Caption("ToggleReducedMotion"), "OFF");
    title.Tap("Canvas/PageSettings/Panel/ToggleReducedMotion");
    EXPECT_EQ(Progress::Get().settings, reduced);
    EXPECT_EQ(title.Caption("ToggleReducedMotion"), "ON");
  }
  Progress::Get() = Progress{};
  Title again;
  EXPECT_EQ(Progress::Get().settings, reduced);
  again.Tap("Canvas/Levels/SettingsButton");
  EXPECT_EQ(again.Caption("ToggleReducedMotion"), "ON");
  for (const char* other : {"ToggleSound", "ToggleMusic", "ToggleVibration"}) EXPECT_EQ(again.Caption(other), "ON");
  again.Tap("Canvas/PageSettings/Panel/ToggleReducedMotion");
  EXPECT_EQ(Progress::Get().settings, PlayerSettings{});
}

// The language switch: the title's texts change at once and the choice is kept.
TEST_F(TitleTap, TheLanguageSwitchTranslatesThePagesAndIsKept) {
  {
    Title title;
    EXPECT_EQ(title.TextAt("Canvas/Levels/Play/Caption"), "PLAY LEVEL 1");
    title.Tap("Canvas/Levels/SettingsButton");
    title.Tap("Canvas/PageSettings/Panel/ToggleLanguage");
    EXPECT_EQ(Progress::Get().settings.language, 1);
    EXPECT_EQ(title.Caption("ToggleLanguage"), "DEUTSCH");
    EXPECT_EQ(title.Caption("ToggleSound"), "AN");
    EXPECT_EQ(title.Caption("Back"), "ZURÜCK");
  }
  Progress::Get() = Progress{};
  Title again;
  EXPECT_EQ(Progress::Get().settings.language, 1);
  EXPECT_EQ(again.TextAt("Canvas/Levels/Play/Caption"), "LEVEL 1 SPIELEN");
  again.Tap("Canvas/Levels/SettingsButton");
  again.Tap("Canvas/PageSettings/Panel/ToggleLanguage");
  EXPECT_EQ(again.Caption("ToggleLanguage"), "ENGLISH");
  EXPECT_EQ(again.Caption("Back"), "BACK");
  Localization::Reset();
}

TEST_F(TitleTap, ThePickerOpensOnThePageHoldingTheNextLevelWithTheLockedOnesLocked) {
  const struct {
    int reached;
    int page;
  } cases[] = {{1, 0}, {12, 0}, {20, 0}, {21, 1}, {22, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reached);
    Progress saved;
    saved.reached = c.reached;
    std::string error;
    ASSERT_TRUE(Storage::Current()->Write(Progress::kRecord, saved.Serialize(), error)) << error;
    Title title;
    LevelSelect* picker = title.ByPath("Canvas")->GetComponent<LevelSelect>();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->pickerOpen()) << "the title opens on its PLAY, not on the picker";
    title.Tap("Canvas/Levels/LevelsButton");
    ASSERT_TRUE(picker->pickerOpen());
    EXPECT_FALSE(title.ByPath("Canvas/Levels")->activeSelf()) << "the title's buttons stay under the picker";
    EXPECT_EQ(picker->page(), c.page);
    // The shown page holds the next level's button, and only locked levels show a lock.
    const size_t next = static_cast<size_t>(picker->nextLevel() - 1);
    ASSERT_LT(next, picker->buttons.size());
    EXPECT_TRUE(picker->buttons[next]->gameObject()->activeInHierarchy());
    for (size_t i = 0; i < picker->locks.size(); ++i)
      EXPECT_EQ(picker->locks[i]->activeSelf(), static_cast<int>(i) + 1 > c.reached) << "level " << i + 1;
    title.Tap("Canvas/PagePicker/Back");
    EXPECT_FALSE(picker->pickerOpen());
    EXPECT_TRUE(title.ByPath("Canvas/Levels")->activeSelf());
  }
}

}  // namespace
}  // namespace title_tap_test
}  // namespace stomp::test
