// The giant's outfits as a player meets them: locked on a first launch, the first one
// unlocked by the first win (within half a minute of play, and the result page says so),
// chosen by tapping the title's outfit button, kept in the saved record and worn by the
// giant on the title and in the levels: the vertex colours of his drawn mesh are the
// outfit's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ProfileFolder.h"
#include "StreetLevel.h"
#include "TitleScreen.h"
#include "game/flow/LevelStats.h"
#include "game/flow/Progress.h"
#include "game/giant/GiantOutfit.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"

namespace stomp::test {
namespace outfit_test {
namespace {

constexpr const char* kButton = "Canvas/Levels/OutfitButton";
constexpr const char* kCaption = "Canvas/Levels/OutfitButton/Caption";
constexpr const char* kHint = "Canvas/Levels/OutfitButton/Hint";

class Outfits : public ::testing::Test {
 protected:
  std::string Record() const { return profile_.Record(); }
  void Save(const std::string& record) const { profile_.Save(record); }
  ProfileFolder profile_{"outfits"};
};

// Vertices of `mesh` whose colour is within a few steps of 255 of `c`.
int Vertices(const Mesh& mesh, Color c) {
  const auto near = [](uint8_t v, float f) { return std::abs(v - static_cast<int>(f * 255.0f + 0.5f)) <= 4; };
  int n = 0;
  for (const Mesh::Vertex& v : mesh.vertices)
    n += near(v.color[0], c.r) && near(v.color[1], c.g) && near(v.color[2], c.b) ? 1 : 0;
  return n;
}

// The outfit the giant is drawn in: each of its colours on as many vertices as his own
// clothes have of the colour it replaces, and none of his own left; -1: none of them.
int DrawnOutfit(GameObject* giant) {
  const GiantOutfit* outfit = giant ? giant->GetComponent<GiantOutfit>() : nullptr;
  if (!outfit || outfit->outfits.size() < 2 || outfit->ownMeshes().empty()) return -1;
  const auto* r = giant->transform()->Find("GiantMesh")->gameObject()->GetComponent<SkinnedMeshRenderer>();
  const Mesh& own = *outfit->ownMeshes()[0];
  const Mesh& drawn = *r->mesh;
  for (size_t k = 0; k < outfit->outfits.size(); ++k) {
    bool all = true;
    // His own clothes' colours, as the next outfit names them.
    for (const GiantOutfit::Swap& s : outfit->outfits[1].colors) {
      const size_t c = static_cast<size_t>(&s - outfit->outfits[1].colors.data());
      const int wanted = Vertices(own, s.from);
      const int now = k == 0 ? Vertices(drawn, s.from) : Vertices(drawn, outfit->outfits[k].colors[c].to);
      all = all && wanted > 0 && now == wanted && (k == 0 || Vertices(drawn, s.from) == 0);
    }
    if (all) return static_cast<int>(k);
  }
  return -1;
}

std::string Stars(int n) { return std::to_string(n) + " \u2605 more for a new outfit"; }

TEST_F(Outfits, TheFirstWinUnlocksOneThatIsChosenOnTheTitleKeptAndWornInTheLevels) {
  {
    SCOPED_TRACE("first launch");
    TitleScreen title;
    ASSERT_EQ(DrawnOutfit(title.ByPath("Giant")), 0) << "he wears his own clothes";
    EXPECT_EQ(title.TextAt(kCaption), "OUTFIT: CLASSIC");
    EXPECT_EQ(title.TextAt(kHint), Stars(1));
    title.Tap(kButton);
    EXPECT_EQ(title.TextAt(kCaption), "OUTFIT: CLASSIC") << "nothing is unlocked yet";
    EXPECT_EQ(DrawnOutfit(title.ByPath("Giant")), 0);
  }
  {
    SCOPED_TRACE("the first win");
    StreetLevel level(1);
    level.Hold(true);
    ASSERT_TRUE(level.StepUntilGameOver(2400));
    level.Step(60);
    ASSERT_TRUE(level.PageIn("Canvas/PageSucceeded"));
    EXPECT_LT(level.ByPath("Canvas")->GetComponent<LevelStats>()->elapsed(), 30.0f) << "the first reward is slow";
    EXPECT_GE(Progress::Get().TotalStars(), 1);
    EXPECT_EQ(level.ByPath("Canvas/PageSucceeded/Panel/Unlock")->GetComponent<Text>()->text,
              "A new outfit waits in the menu!");
    level.Load(1);
    level.Hold(true);
    ASSERT_TRUE(level.StepUntilGameOver(2400));
    level.Step(60);
    EXPECT_EQ(level.ByPath("Canvas/PageSucceeded/Panel/Unlock")->GetComponent<Text>()->text, "")
        << "a second win unlocks nothing new";
  }
  const int stars = Progress::Get().TotalStars();
  Progress::Get() = Progress{};
  {
    SCOPED_TRACE("the title after a restart");
    TitleScreen title;
    EXPECT_EQ(title.TextAt(kHint), Stars(9 - stars)) << "the next outfit's stars";
    const struct {
      const char* caption;
      int drawn;
    } taps[] = {{"OUTFIT: SUNNY", 1}, {"OUTFIT: CLASSIC", 0}, {"OUTFIT: SUNNY", 1}};
    for (const auto& t : taps) {
      title.Tap(kButton);
      EXPECT_EQ(title.TextAt(kCaption), t.caption);
      EXPECT_EQ(DrawnOutfit(title.ByPath("Giant")), t.drawn);
      // His own clothes are what a record without a choice gives.
      const std::string kept = t.drawn ? "\ngiantOutfit=" + std::to_string(t.drawn) + "\n" : "\ngiantOutfit=";
      EXPECT_EQ(Record().find(kept) != std::string::npos, t.drawn != 0) << Record();
    }
  }
  Progress::Get() = Progress{};
  {
    SCOPED_TRACE("kept across a restart");
    TitleScreen title;
    EXPECT_EQ(title.TextAt(kCaption), "OUTFIT: SUNNY");
    EXPECT_EQ(DrawnOutfit(title.ByPath("Giant")), 1);
    StreetLevel level(1);
    level.Step();
    EXPECT_EQ(DrawnOutfit(level.ByPath("Giant")), 1) << "the level's giant wears it too";
  }
}

// What a saved record dresses him in: the chosen outfit when the record's stars unlock it,
// else his own clothes.
TEST_F(Outfits, ARecordDressesHimOnlyInAnOutfitItsStarsUnlock) {
  const struct {
    const char* what;
    const char* record;
    int drawn;
    const char* caption;
    const char* hint;
  } cases[] = {
      {"a version 1 record", "stomp progress 1\nreached=3\nlast=2\n", 0, "OUTFIT: CLASSIC", "1 \u2605"},
      {"locked by too few stars", "stomp progress 2\nreached=3\ngiantOutfit=2\nstars.1=3\nstars.2=3\n", 0,
       "OUTFIT: CLASSIC", "3 \u2605"},
      {"unlocked", "stomp progress 2\nreached=4\ngiantOutfit=2\nstars.1=3\nstars.2=3\nstars.3=3\n", 2, "OUTFIT: SPORTY",
       "15 \u2605"},
      {"an outfit there is not", "stomp progress 2\nreached=3\ngiantOutfit=7\nstars.1=3\n", 0, "OUTFIT: CLASSIC",
       "6 \u2605"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Save(c.record);
    TitleScreen title;
    EXPECT_EQ(DrawnOutfit(title.ByPath("Giant")), c.drawn);
    EXPECT_EQ(title.TextAt(kCaption), c.caption);
    EXPECT_EQ(title.TextAt(kHint), std::string(c.hint) + " more for a new outfit");
  }
}

}  // namespace
}  // namespace outfit_test
}  // namespace stomp::test
