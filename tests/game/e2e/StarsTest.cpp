// Stars as a player earns them: a won level of the real data, walked by a held finger,
// earns three stars, one fewer for stopping more often than the level allows or for a
// near miss. The best stars and time are kept in the saved record, shown on the result
// page and, after a restart, under the level's number on the title's picker.
#include <gtest/gtest.h>

#include "ProfileFolder.h"
#include "StreetLevel.h"
#include "TitleScreen.h"
#include "game/flow/LevelStats.h"
#include "game/flow/Progress.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace stomp::test {
namespace stars_test {
namespace {

constexpr int kLevel1 = 1;

class Stars : public ::testing::Test {
 protected:
  std::string Record() const { return profile_.Record(); }
  ProfileFolder profile_{"stars"};
};

std::string TextOf(StreetLevel& level, const std::string& path) {
  GameObject* g = level.ByPath(path);
  return g ? g->GetComponent<Text>()->text : "(no " + path + ")";
}

TEST_F(Stars, AWinEarnsStarsForFewStopsAndNoNearMissKeptAcrossARestart) {
  // Where the third footfall of an undisturbed walk comes down: a car parked just beside it
  // is a near miss.
  Footfall third;
  {
    StreetLevel clean(kLevel1);
    clean.Hold(true);
    ASSERT_TRUE(clean.StepUntilFootfalls(3));
    third = clean.footfalls()[2];
  }
  const struct {
    const char* what;
    int stops;  // let go this often, just after a footfall
    bool nearMiss;
    int stars;
    const char* shown;
  } cases[] = {
      {"held through", 0, false, 3, "\u2605\u2605\u2605"},
      {"a near miss", 0, true, 2, "\u2605\u2605\u2606"},
      {"stopping too often", 4, false, 2, "\u2605\u2605\u2606"},
      {"stopping too often and a near miss", 4, true, 1, "\u2605\u2606\u2606"},
  };
  float fastest = 1e9f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StreetLevel level(kLevel1);
    LevelStats* stats = level.ByPath("Canvas")->GetComponent<LevelStats>();
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(stats->maxStops, 3) << "the level data's stop budget for level 1";
    if (c.nearMiss) {
      const float side = third.at.x < 0 ? -1.0f : 1.0f;
      level.PlaceStill("templates/cars/sedan.json", {third.at.x + side * (0.55f + 0.85f + 0.25f), 0.4f, third.at.z});
    }
    level.Hold(true);
    for (int s = 0; s < c.stops; ++s) {
      ASSERT_TRUE(level.StepUntilFootfalls(static_cast<size_t>(s) + 1));
      level.Hold(false);
      level.Step(20);
      level.Hold(true);
    }
    ASSERT_TRUE(level.StepUntilGameOver(2400));
    level.Step(60);
    ASSERT_TRUE(level.PageIn("Canvas/PageSucceeded")) << "the level was not won";
    EXPECT_EQ(stats->stops(), c.stops);
    EXPECT_EQ(stats->stars(), c.stars);
    EXPECT_EQ(TextOf(level, "Canvas/PageSucceeded/Panel/Stars"), c.shown);
    fastest = std::min(fastest, stats->elapsed());
    char best[48];
    std::snprintf(best, sizeof best, "Best time %.1f s", static_cast<double>(fastest));
    EXPECT_EQ(TextOf(level, "Canvas/PageSucceeded/Panel/Best"), best);
  }
  // The record keeps the best of the four wins, and a restart shows it on the picker.
  const LevelBest kept = Progress::Get().best[kLevel1];
  EXPECT_EQ(kept.stars, 3);
  EXPECT_NEAR(kept.timeMs / 1000.0f, fastest, 0.001f);
  EXPECT_NE(Record().find("\nstars.1=3\n"), std::string::npos) << Record();
  Progress::Get() = Progress{};
  TitleScreen title;
  EXPECT_EQ(Progress::Get().best[kLevel1], kept);
  title.Tap("Canvas/Levels/LevelsButton");
  EXPECT_EQ(title.TextAt("Canvas/PagePicker/PickPage1/Level1/Stars"), "\u2605\u2605\u2605");
  EXPECT_EQ(title.TextAt("Canvas/PagePicker/PickPage1/Level2/Stars"), "") << "level 2 is reached, not won";
  EXPECT_EQ(title.TextAt("Canvas/PagePicker/PickPage1/Level3/Stars"), "") << "level 3 is locked";
}

TEST_F(Stars, ALostLevelEarnsNoStarAndNoBestTime) {
  const Footfall third = StreetLevel::CleanFootfall(kLevel1, 2);
  StreetLevel level(kLevel1);
  level.PlaceStill("templates/cars/sedan.json", {third.at.x, 0.4f, third.at.z});
  level.Hold(true);
  ASSERT_TRUE(level.StepUntilStreetFreezes(1200)) << "the foot did not come down on the car";
  level.Step(400);
  ASSERT_TRUE(level.PageIn("Canvas/PageFailed"));
  EXPECT_TRUE(Progress::Get().best.empty());
  EXPECT_EQ(Record().find("stars."), std::string::npos) << Record();
}

TEST_F(Stars, TheResultPageWritesTimesWithTheLanguagesDecimalSeparator) {
  StreetLevel level(kLevel1);
  Localization::SetLanguage("de", STOMP_DATA_DIR);
  level.Hold(true);
  ASSERT_TRUE(level.StepUntilGameOver(2400));
  level.Step(60);
  Localization::Reset();
  ASSERT_TRUE(level.PageIn("Canvas/PageSucceeded"));
  const std::string result = TextOf(level, "Canvas/PageSucceeded/Panel/Result");
  const std::string best = TextOf(level, "Canvas/PageSucceeded/Panel/Best");
  EXPECT_TRUE(result.rfind("Zeit ", 0) == 0 && result.find(',') != std::string::npos) << result;
  EXPECT_TRUE(best.rfind("Bestzeit ", 0) == 0 && best.find(',') != std::string::npos) << best;
  EXPECT_EQ(result.find('.'), std::string::npos) << result;
}

// A record of the first version (no bests) is read as it was and written back upgraded;
// a save merges each level's best with the one saved meanwhile.
TEST(StarsRecord, AVersionOneRecordUpgradesAndBestsMergeLevelByLevel) {
  Progress v1;
  std::string error;
  ASSERT_TRUE(Progress::Parse("stomp progress 1\nreached=4\nlast=3\nmusic=0\n", v1, error)) << error;
  EXPECT_EQ(v1.reached, 4);
  EXPECT_FALSE(v1.settings.music);
  EXPECT_TRUE(v1.best.empty());

  Progress mine = v1;
  mine.best[1] = {3, 15000};
  mine.best[2] = {1, 20000};
  const struct {
    const char* what;
    const char* saved;
    const char* bests;  // the merged record's lines after the settings
  } cases[] = {
      {"upgraded from version 1", "stomp progress 1\nreached=4\nlast=3\nmusic=0\n",
       "stars.1=3\ntime.1=15000\nstars.2=1\ntime.2=20000\n"},
      {"the better of both, level by level",
       "stomp progress 2\nreached=4\nstars.1=2\ntime.1=14000\nstars.2=3\nstars.3=1\ntime.3=9000\n",
       "stars.1=3\ntime.1=14000\nstars.2=3\ntime.2=20000\nstars.3=1\ntime.3=9000\n"},
      {"nonsense bests are dropped", "stomp progress 2\nreached=4\nstars.0=3\nstars.x=2\ntime.2=-5\nstars.1=9\n",
       "stars.1=3\ntime.1=15000\nstars.2=1\ntime.2=20000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string saved = c.saved;
    const std::string merged = Progress::Merge(&saved, mine);
    EXPECT_EQ(merged, std::string("stomp progress 2\nreached=4\nlast=3\nsound=1\nmusic=0\nvibration=1\n") + c.bests);
    Progress back;
    EXPECT_TRUE(Progress::Parse(merged, back, error)) << error;
  }
}

}  // namespace
}  // namespace stars_test
}  // namespace stomp::test
