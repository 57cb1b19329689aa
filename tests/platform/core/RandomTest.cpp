/*
 * Checks the bounds of integer and float ranges over many draws, and that the same seed repeats
 * the same sequence; fixed seeds keep each run the same.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace stomp {
namespace random_test {
namespace {

TEST(Random, IntegerRangesExcludeTheUpperBound) {
  Random::InitState(7);
  bool seen[3] = {false, false, false};
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 4);
    seen[v - 1] = true;
  }
  // All of 1, 2 and 3 must turn up, so the range is not narrower than promised.
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Random, FloatRangesIncludeBothBoundsAndSeedsRepeat) {
  Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
    first.push_back(v);
  }
  Random::InitState(42);
  // Exact equality is intended: a repeated seed must give the very same floats.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::Range(-2.0f, 3.0f), first[static_cast<size_t>(i)]);
  EXPECT_FLOAT_EQ(Random::Range(1.0f, 1.0f), 1.0f);
}

}  // namespace
}  // namespace random_test
}  // namespace stomp
