// A level that brings something new tells the player about it in a pop-up tip while the
// level is new to them, and no longer once they have won it.
#include <gtest/gtest.h>

#include <string>

#include "StreetLevel.h"
#include "game/flow/Progress.h"
#include "platform/ui/Text.h"

namespace stomp::test {
namespace new_thing_tip_test {
namespace {

constexpr const char* kBusTip = "A bus! It is long: let it pass.";

bool TipShown(StreetLevel& level, const std::string& text) {
  for (int i = 0; i < 90; ++i) {  // the tips come in one after the other
    level.Step();
    for (Text* t : level.ByPath("Canvas/PopTip")->GetComponentsInChildren<Text>(true))
      if (t->text == text && t->gameObject()->activeInHierarchy()) return true;
  }
  return false;
}

TEST(NewThingTip, ShownWhileTheLevelIsNewOnly) {
  const struct {
    int scene, reached;
    bool shown;
  } cases[] = {{6, 6, true}, {6, 7, false}, {6, 22, false}, {5, 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.scene) + ", reached " + std::to_string(c.reached));
    Progress::Get() = Progress{};
    Progress::Get().reached = c.reached;
    StreetLevel level(c.scene);
    EXPECT_EQ(TipShown(level, kBusTip), c.shown);
  }
  Progress::Get() = Progress{};
}

// Every level that brings in a new kind tells of it the first time, in the player's words.
TEST(NewThingTip, EachNewKindIsToldOnTheLevelThatBringsItIn) {
  const struct {
    int scene;
    const char* tip;
  } cases[] = {{4, "A fast car! Stop early for it."},         {8, "Cyclists! Quick and narrow."},
               {10, "Joggers run across. Wait for them."},    {12, "Traffic lights: on red the cars stop."},
               {14, "A group waits, then crosses together."}, {16, "A parked car pulls out as you come."},
               {18, "Roadworks: one lane is closed."},        {20, "Night falls. Watch the lamps' light."}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.scene));
    Progress::Get() = Progress{};
    Progress::Get().reached = c.scene;
    StreetLevel level(c.scene);
    EXPECT_TRUE(TipShown(level, c.tip));
  }
  Progress::Get() = Progress{};
}

}  // namespace
}  // namespace new_thing_tip_test
}  // namespace stomp::test
