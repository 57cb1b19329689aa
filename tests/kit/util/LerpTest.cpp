/*
 * Checks the `Lerp` helpers against values worked out by hand. Each test first runs a frame
 * through `Frame`, because the helpers take their time step from the global `Time::deltaTime()`
 * and not from an argument. The timed forms also advance a timer that the caller owns, while the
 * distance forms keep no state between calls.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "kit/util/Lerp.h"
#include "platform/core/Time.h"
#include "support/Fixture.h"

namespace stomp {
namespace lerp_test {
namespace {

using test::Fixture;

// Runs one frame of `dt` so that the operations read it as the frame delta.
class LerpTest : public ::testing::Test {
 protected:
  void Frame(float dt) {
    // Raised before the step so that the cap on the frame delta does not cut a 0.5 s frame. The
    // assertion below confirms that the delta arrived unchanged.
    Time::setMaximumDeltaTime(1.0f);
    f.Step(1, dt);
    ASSERT_FLOAT_EQ(Time::deltaTime(), dt);
  }
  Fixture f;
};

TEST_F(LerpTest, LinearAdvancesTheCallersTimerAndHoldsTheTargetOncePastTheDuration) {
  Frame(0.5f);
  float timer = 0;
  const float time = 2;
  // The timer moves before the value is read, so the first call gives 0.5 / 2 = 0.25 of the way,
  // or 2.5. The fourth reaches 10; later calls hold it while the timer runs on to 3.
  const float expected[] = {2.5f, 5.0f, 7.5f, 10.0f, 10.0f, 10.0f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Lerp::LerpLinear(0.0f, 10.0f, timer, time), expected[i]) << "call " << i;
    EXPECT_FLOAT_EQ(timer, 0.5f * static_cast<float>(i + 1));
  }
  // The timer stands at 3 here, past the duration, and would yield the target straight away.
  timer = 0;
  Vector2 v = Lerp::LerpLinear(Vector2(0, 10), Vector2(10, 0), timer, time);
  EXPECT_EQ(v, Vector2(2.5f, 7.5f));
}

TEST_F(LerpTest, TimedFormsWithZeroDurationReturnTheTargetAtOnce) {
  Frame(0.1f);
  const float zero = 0;
  // One timer for each call, since a call changes the timer it is given.
  float t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
  EXPECT_EQ(Lerp::LerpLinear(1.0f, 4.0f, t1, zero), 4.0f);
  EXPECT_EQ(Lerp::LerpLinear(Vector2(1, 1), Vector2(4, -4), t2, zero), Vector2(4, -4));
  EXPECT_EQ(Lerp::LerpSin(1.0f, 4.0f, t3, zero), 4.0f);
  EXPECT_EQ(Lerp::LerpSin(Vector2(1, 1), Vector2(4, -4), t4, zero), Vector2(4, -4));
  EXPECT_EQ(Lerp::LerpSmootherstep(Vector2(1, 1), Vector2(4, -4), t5, zero), Vector2(4, -4));
}

TEST_F(LerpTest, ShapedFormsAtTheStartMiddleAndEnd) {
  Frame(0.5f);
  struct Case {
    float timerBefore;  // the call adds 0.5 first
    float sinValue;     // LerpSin(0, 10) with time 1
    float smoothValue;  // LerpSmootherstep x of (0, 0) -> (10, 0) with time 1
  };
  // After the added 0.5 the timers stand at 0, 0.5 and 1. At the middle the sine form gives 10 x
  // sin(45°) = 7.07, while smootherstep is symmetric and gives exactly half.
  const Case cases[] = {
      {-0.5f, 0.0f, 0.0f},
      {0.0f, 7.0710678f, 5.0f},
      {0.5f, 10.0f, 10.0f},
  };
  for (const auto& c : cases) {
    float timer = c.timerBefore, timer2 = c.timerBefore, timer3 = c.timerBefore;
    const float time = 1;
    EXPECT_FLOAT_EQ(Lerp::LerpSin(0.0f, 10.0f, timer, time), c.sinValue) << c.timerBefore;
    EXPECT_FLOAT_EQ(Lerp::LerpSin(Vector2(0, 0), Vector2(0, 10), timer2, time).y, c.sinValue);
    EXPECT_FLOAT_EQ(Lerp::LerpSmootherstep(Vector2(0, 0), Vector2(10, 0), timer3, time).x, c.smoothValue);
  }
}

TEST_F(LerpTest, DistanceFormsCoverSpeedTimesDeltaOfTheRemainder) {
  Frame(0.5f);
  // The fraction is 0.5 x 0.5 = 0.25 of the remaining 10.
  EXPECT_FLOAT_EQ(Lerp::LerpDis(0.0f, 10.0f, 0.5f), 2.5f);
  EXPECT_FLOAT_EQ(Lerp::LerpDis(0.0f, 10.0f, 4.0f), 20.0f);  // overshoots when speed x dt > 1
  EXPECT_EQ(Lerp::LerpDis(Vector2(0, 10), Vector2(10, 0), 0.5f), Vector2(2.5f, 7.5f));
}

TEST_F(LerpTest, IntegerDistanceTruncatesTowardsZero) {
  Frame(0.5f);
  struct Case {
    int64_t a, b;
    float speed;
    int64_t expected;
  };
  // The step is (b - a) x speed x 0.5, cut to an integer before it shows in the result. The last
  // row lies beyond the 32-bit range, so it fails if the arithmetic narrows to `int`.
  const Case cases[] = {
      {0, 10, 0.1f, 0},  // 0.5 cut to 0: a small step never moves
      {0, 100, 0.1f, 5},   {0, -100, 0.1f, -5},
      {100, 0, 0.19f, 91},  // -9.5 cut to -9
      {0, 1, 1.0f, 0},     {5000000000, 7000000000, 1.0f, 6000000000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Lerp::LerpDis(c.a, c.b, c.speed), c.expected) << c.a << " -> " << c.b << " at " << c.speed;
}

TEST_F(LerpTest, AngleTakesTheShorterWayRound) {
  Frame(0.5f);
  // The result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(Lerp::LerpDisAngle(350, 10, 1), 360);  // forwards through 360, by 20 x 0.5
  EXPECT_FLOAT_EQ(Lerp::LerpDisAngle(10, 350, 1), 0);
  struct Case {
    float a, b, d;
  };
  // Differences lie above -180 and up to 180, so a half turn comes out positive in either
  // direction. Whole turns drop out: 720 to 10 is just 10.
  const Case cases[] = {
      {0, 90, 90},    {0, 180, 180}, {0, -180, 180}, {0, 190, -170},
      {0, -190, 170}, {720, 10, 10}, {45, 45, 0},    {-170, 170, -20},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Lerp::ShortestAngle(c.a, c.b), c.d) << c.a << " -> " << c.b;
}

}  // namespace
}  // namespace lerp_test
}  // namespace stomp
