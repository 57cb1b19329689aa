// The easing curves (Ease.h) as inline functions: EvaluateEase and the tweening library's
// update loop share them. Not a public header.
#pragma once

#include <cmath>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace stomp {

namespace ease_curves {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f;  // overshoot of about 10%
constexpr float kBackInOut = kBack * 1.525f;
constexpr int kFlashHalfCycles = 5;  // odd, so the blinking lands on the end

inline float OutBounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}

inline float InElastic(float t) {
  if (t <= 0 || t >= 1) return t;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}

inline float OutElastic(float t) {
  if (t <= 0 || t >= 1) return t;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

inline float InOutElastic(float t) {
  if (t <= 0 || t >= 1) return t;
  const float c = 2 * kPi / 4.5f;
  if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
  return std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
}

// Full blinks: 0 -> 1 -> 0 ... -> 1.
inline float Flash(float t) { return 0.5f - 0.5f * std::cos(kPi * kFlashHalfCycles * t); }
// Blinks that grow: the dips stay near the start, the peaks rise to the end.
inline float InFlash(float t) { return Flash(t) * t; }
// Blinks that settle: the peaks stay at the end, the dips rise towards it.
inline float OutFlash(float t) { return 1 - (1 - Flash(t)) * (1 - t); }

// The in/out halves joined at t = 0.5.
template <float (*In)(float)>
inline float InOut(float t) {
  return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

inline float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
inline float InQuad(float t) { return t * t; }
inline float InCubic(float t) { return t * t * t; }
inline float InQuart(float t) { return t * t * t * t; }
inline float InQuint(float t) { return t * t * t * t * t; }
inline float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
inline float InCirc(float t) { return 1 - std::sqrt(1 - t * t); }
inline float InBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
inline float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Mirror of an "in" curve.
template <float (*In)(float)>
inline float Out(float t) {
  return 1 - In(1 - t);
}

inline float InOutBack(float t) {
  const float c = kBackInOut;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
  const float u = 2 * t - 2;
  return (u * u * ((c + 1) * u + c) + 2) / 2;
}

inline float InOutExpo(float t) {
  if (t <= 0 || t >= 1) return t;
  return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}

inline float InOutFlash(float t) { return t < 0.5f ? InFlash(2 * t) / 2 : 0.5f + OutFlash(2 * t - 1) / 2; }

// The curve of `ease` at t; inline, for the tweening library's update loop.
[[gnu::always_inline]] inline float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  if (t >= 1) return 1;  // every curve lands exactly on the end
  switch (ease) {
    case Ease::InSine:
      return InSine(t);
    case Ease::OutSine:
      return Out<InSine>(t);
    case Ease::InOutSine:
      return InOut<InSine>(t);
    case Ease::InQuad:
      return InQuad(t);
    case Ease::OutQuad:
      return Out<InQuad>(t);
    case Ease::InOutQuad:
      return InOut<InQuad>(t);
    case Ease::InCubic:
      return InCubic(t);
    case Ease::OutCubic:
      return Out<InCubic>(t);
    case Ease::InOutCubic:
      return InOut<InCubic>(t);
    case Ease::InQuart:
      return InQuart(t);
    case Ease::OutQuart:
      return Out<InQuart>(t);
    case Ease::InOutQuart:
      return InOut<InQuart>(t);
    case Ease::InQuint:
      return InQuint(t);
    case Ease::OutQuint:
      return Out<InQuint>(t);
    case Ease::InOutQuint:
      return InOut<InQuint>(t);
    case Ease::InExpo:
      return InExpo(t);
    case Ease::OutExpo:
      return Out<InExpo>(t);
    case Ease::InOutExpo:
      return InOutExpo(t);
    case Ease::InCirc:
      return InCirc(t);
    case Ease::OutCirc:
      return Out<InCirc>(t);
    case Ease::InOutCirc:
      return InOut<InCirc>(t);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return Out<InBack>(t);
    case Ease::InOutBack:
      return InOutBack(t);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut<InBounce>(t);
    case Ease::Flash:
      return Flash(t);
    case Ease::InFlash:
      return InFlash(t);
    case Ease::OutFlash:
      return OutFlash(t);
    case Ease::InOutFlash:
      return InOutFlash(t);
    case Ease::Unset:
    case Ease::Linear:
    default:
      return t;
  }
}

}  // namespace ease_curves

}  // namespace stomp
