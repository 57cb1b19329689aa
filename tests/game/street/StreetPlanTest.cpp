// The plan of a street built in the game: pieces follow one another without a gap from the
// start, the first cross street comes after the first footfalls, and every cross street's
// traffic keeps within its band: lanes per street, the wait between cars (shorter the harder
// the piece asks), a crowd only where a footfall is left free for it.
#include <gtest/gtest.h>

#include <vector>

#include "game/street/StreetPlan.h"

namespace stomp::test {
namespace street_plan_test {
namespace {

struct Traffic {
  int streets = 0, lanes = 0;
  float meanInterval = 0;
};

Traffic Walk(const StreetBand& band, float hardness, uint64_t seed) {
  StreetPlanner plan(seed, {band});
  plan.StartAt(-8);
  Traffic t;
  int step = -8;
  float sum = 0;
  for (int i = 0; i < 400; ++i) {
    const StreetPiece p = plan.Next(0, hardness);
    EXPECT_EQ(p.step, step) << "a gap or an overlap before piece " << i;
    step += p.strides;
    if (p.kind != StreetPiece::Kind::Cross) continue;
    EXPECT_GE(p.step, StreetPlanner::kFirstStreet);
    ++t.streets;
    EXPECT_GE(static_cast<int>(p.lanes.size()), band.lanesMin);
    EXPECT_LE(static_cast<int>(p.lanes.size()), band.lanesMax);
    for (size_t k = 0; k < p.lanes.size(); ++k) {
      const PlannedLane& l = p.lanes[k];
      EXPECT_EQ(l.step, p.step + static_cast<int>(k));
      EXPECT_GE(l.interval, band.intervalMin);
      EXPECT_LE(l.interval, band.intervalMax);
      EXPECT_GE(l.firstDelay, 0.0f);
      sum += l.interval;
      ++t.lanes;
    }
    for (const PlannedCrowd& c : p.crowds) {
      EXPECT_EQ(c.step, p.step + static_cast<int>(p.lanes.size())) << "a crowd crosses where a lane is";
      EXPECT_LT(c.step, p.step + p.strides);
    }
  }
  t.meanInterval = t.lanes ? sum / static_cast<float>(t.lanes) : 0;
  return t;
}

TEST(StreetPlan, PiecesFollowOnAndTrafficKeepsWithinItsBand) {
  const struct {
    const char* what;
    StreetBand band;
  } cases[] = {
      {"a quiet band", {6.0f, 9.0f, 2.0f, 1, 1, 0.0f, 1, 2, 10.0f}},
      {"a busy band", {3.6f, 4.3f, 0.9f, 2, 3, 0.6f, 1, 1, 6.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Traffic easy = Walk(c.band, 0.0f, 11), hard = Walk(c.band, 1.0f, 11);
    EXPECT_GT(easy.streets, 40);
    EXPECT_LT(hard.meanInterval, easy.meanInterval) << "a harder piece does not send its cars closer together";
  }
}

}  // namespace
}  // namespace street_plan_test
}  // namespace stomp::test
