#include "kit/util/Lerp.h"

#include <cmath>
#include <limits>

#include "platform/core/Time.h"

namespace stomp {

namespace {

// Single-precision pi as the shaping formulas use it.
constexpr float kPi = 3.1415927f;

// Advances the caller's timer and returns t in [0, 1]. A zero duration with no time counted
// yet (0 / 0) counts as finished rather than leaking NaN into the caller's value.
float Advance(float& timer, const float& time) {
  timer = timer + Time::deltaTime();
  float t = timer / time;
  if (std::isnan(t)) return 1.0f;
  return Mathf::Clamp01(t);
}

float SinFactor(float t) { return std::sin((t * kPi) * 0.5f); }

float SmootherstepFactor(float t) { return t * (t * t) * (10.0f + t * (6.0f * t - 15.0f)); }

}  // namespace

float Lerp::LerpLinear(float a, float b, float& timer, const float& time) {
  float t = Advance(timer, time);
  return a + (b - a) * t;
}

Vector2 Lerp::LerpLinear(Vector2 a, Vector2 b, float& timer, const float& time) {
  float t = Advance(timer, time);
  return a + (b - a) * t;
}

float Lerp::LerpSin(float a, float b, float& timer, const float& time) {
  float t = Advance(timer, time);
  return a + (b - a) * SinFactor(t);
}

Vector2 Lerp::LerpSin(Vector2 a, Vector2 b, float& timer, const float& time) {
  float t = Advance(timer, time);
  return a + (b - a) * SinFactor(t);
}

Vector2 Lerp::LerpSmootherstep(Vector2 a, Vector2 b, float& timer, const float& time) {
  float t = Advance(timer, time);
  return a + (b - a) * SmootherstepFactor(t);
}

float Lerp::LerpDis(float a, float b, float speed) { return a + ((b - a) * speed) * Time::deltaTime(); }

int64_t Lerp::LerpDis(int64_t a, int64_t b, float speed) {
  // The distance wraps like the 64-bit arithmetic it is, then drops to single precision.
  auto diff = static_cast<int64_t>(static_cast<uint64_t>(b) - static_cast<uint64_t>(a));
  float f = static_cast<float>(diff);
  float step = std::trunc((Time::deltaTime() * speed) * f);
  // Converting a float outside the 64-bit range is undefined; saturate instead.
  constexpr float kLimit = 9.2233720e18f;
  if (std::isnan(step)) return a;
  int64_t delta = step >= kLimit    ? std::numeric_limits<int64_t>::max()
                  : step <= -kLimit ? std::numeric_limits<int64_t>::min()
                                    : static_cast<int64_t>(step);
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(delta));
}

Vector2 Lerp::LerpDis(Vector2 a, Vector2 b, float speed) { return a + ((b - a) * speed) * Time::deltaTime(); }

float Lerp::LerpDisAngle(float a, float b, float speed) {
  float d = ShortestAngle(a, b);
  return a + (d * speed) * Time::deltaTime();
}

float Lerp::ShortestAngle(float a, float b) {
  float diff = b - a;
  float r = Mathf::Clamp(diff - std::floor(diff / 360.0f) * 360.0f, 0.0f, 360.0f);
  if (r > 180.0f) r -= 360.0f;
  return r;
}

}  // namespace stomp
