// The dump's record of the cues played belongs to the run that played them.
#include <gtest/gtest.h>

#include "game/effects/FeelCue.h"
#include "platform/data/Dump.h"
#include "platform/vcam/ImpulseSource.h"
#include "support/Fixture.h"

namespace stomp {
namespace feel_cue_test {
namespace {

using test::Fixture;

constexpr const char* kCue = R"({"name": "Thud", "components": [{"type": "ImpulseSource"}, {"type": "FeelCue"}]})";

TEST(FeelCue, EachEngineListsOnlyTheCuesItPlayed) {
  Fixture first;
  first.BuildOne(kCue);
  first.Step(2);
  Json played = DumpState(first.engine())["feel"];
  ASSERT_EQ(played.size(), 1u) << played;
  EXPECT_EQ(played[0]["what"], "impulse");
  EXPECT_EQ(played[0]["detail"]["object"], "Thud");

  // A second engine in the same process, while the first lives and after it is gone.
  {
    Fixture second;
    second.Step(2);
    EXPECT_TRUE(DumpState(second.engine())["feel"].empty()) << DumpState(second.engine())["feel"];
    second.BuildOne(kCue);
    second.Step(2);
    EXPECT_EQ(DumpState(second.engine())["feel"].size(), 1u);
  }
  first.engine().Activate();
  EXPECT_EQ(DumpState(first.engine())["feel"].size(), 1u) << "the second run's cue is its own";
  Fixture third;
  EXPECT_TRUE(DumpState(third.engine())["feel"].empty());
}

}  // namespace
}  // namespace feel_cue_test
}  // namespace stomp
