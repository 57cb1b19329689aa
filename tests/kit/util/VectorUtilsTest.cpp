/*
 * Checks the `VectorUtils` helpers for angles, lengths, ranges and random picks. A `Vector2` plays
 * two parts here: a direction that the polar helpers rewrite through a reference, and a pair of
 * range ends, x first and y second, for the percentage and random helpers.
 */
#include <gtest/gtest.h>

#include "kit/util/VectorUtils.h"
#include "platform/core/Random.h"

namespace stomp {
namespace vector_utils_test {
namespace {

// Tolerance for the polar cases, where sine and cosine leave a small residue instead of an exact
// 0.
constexpr float kEps = 1e-5f;

// Angles run anticlockwise from +x and turn negative below the axis. The zero vector has no
// direction and reads as 0.
TEST(VectorUtils, AngleReadOuts) {
  EXPECT_FLOAT_EQ(VectorUtils::GetDeg(Vector2(0, 1)), 90);
  EXPECT_FLOAT_EQ(VectorUtils::GetDeg(Vector2(-1, 0)), 180);
  EXPECT_FLOAT_EQ(VectorUtils::GetDeg(Vector2(0, -1)), -90);
  EXPECT_EQ(VectorUtils::GetRad(Vector2(0, 0)), 0);
  EXPECT_FLOAT_EQ(VectorUtils::GetRad(Vector2(1, 1)), 0.78539819f);
}

TEST(VectorUtils, PolarRewritesInPlace) {
  struct Case {
    const char* what;
    void (*op)(Vector2&);
    Vector2 start, expected;
  };
  // The vector (3, 4) has length 5, which keeps the results easy to follow: `SetMag` 10 doubles
  // it, and `ClampMag` 2 scales it by 0.4 to (1.2, 1.6). Zero counts as angle 0, so `SetMag` can
  // still give it a length.
  const Case cases[] = {
      {"SetMag of zero points along +x", [](Vector2& v) { VectorUtils::SetMag(v, 3); }, {0, 0}, {3, 0}},
      {"SetMag keeps the direction", [](Vector2& v) { VectorUtils::SetMag(v, 10); }, {3, 4}, {6, 8}},
      {"ClampMag of zero stays zero", [](Vector2& v) { VectorUtils::ClampMag(v, 3); }, {0, 0}, {0, 0}},
      {"ClampMag shortens", [](Vector2& v) { VectorUtils::ClampMag(v, 2); }, {3, 4}, {1.2f, 1.6f}},
      {"ClampMag leaves a short vector", [](Vector2& v) { VectorUtils::ClampMag(v, 10); }, {3, 4}, {3, 4}},
      {"SetDeg keeps the length", [](Vector2& v) { VectorUtils::SetDeg(v, 0); }, {3, 4}, {5, 0}},
      {"SetDeg 90", [](Vector2& v) { VectorUtils::SetDeg(v, 90); }, {3, 4}, {0, 5}},
      {"SetRad keeps the length", [](Vector2& v) { VectorUtils::SetRad(v, 3.1415927f); }, {0, 2}, {-2, 0}},
      {"SetRad of zero stays zero", [](Vector2& v) { VectorUtils::SetRad(v, 1); }, {0, 0}, {0, 0}},
      {"SetRadMag ignores the old value", [](Vector2& v) { VectorUtils::SetRadMag(v, 1.5707964f, 2); }, {9, 9}, {0, 2}},
  };
  for (const auto& c : cases) {
    Vector2 v = c.start;
    c.op(v);
    EXPECT_NEAR(v.x, c.expected.x, kEps) << c.what;
    EXPECT_NEAR(v.y, c.expected.y, kEps) << c.what;
  }
}

TEST(VectorUtils, PercentagesAreNotLimitedToTheRange) {
  // `PercentOf` and `PercentBy` are inverses: (25 - 10) / 10 = 1.5, and 10 + 2 x 10 = 30. Values
  // outside the ends extrapolate in both directions.
  const Vector2 range(10, 20);
  EXPECT_FLOAT_EQ(VectorUtils::PercentOf(range, 25), 1.5f);
  EXPECT_FLOAT_EQ(VectorUtils::PercentOf(range, 15), 0.5f);
  EXPECT_FLOAT_EQ(VectorUtils::PercentOf(range, 0), -1.0f);
  EXPECT_FLOAT_EQ(VectorUtils::PercentBy(range, -0.5f), 5);
  EXPECT_FLOAT_EQ(VectorUtils::PercentBy(range, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(VectorUtils::PercentBy(range, 2), 30);
}

TEST(VectorUtils, RandomStaysWithinBothEnds) {
  // A fixed seed makes the thousand draws the same on each run.
  Random::InitState(7);
  EXPECT_EQ(VectorUtils::Random(Vector2(500, 500)), 500);
  for (int i = 0; i < 1000; ++i) {
    float r = VectorUtils::Random(Vector2(-1, 2));
    ASSERT_GE(r, -1);
    ASSERT_LE(r, 2);
    float s = VectorUtils::Random(Vector2(2, -1));  // reversed ends: the same interval
    ASSERT_GE(s, -1);
    ASSERT_LE(s, 2);
  }
}

}  // namespace
}  // namespace vector_utils_test
}  // namespace stomp
