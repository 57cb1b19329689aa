// Lerp: frame-by-frame approaches of a value towards a target, in single precision.
// The timed forms advance the caller's timer by the frame delta and shape t = timer / time
// (limited to [0, 1]); the LerpDis forms cover speed x delta of the remaining distance per
// call. Each is meant to be called once per frame for a given value; all read the scaled
// frame delta themselves.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace stomp {

class Lerp {
 public:
  static float LerpLinear(float a, float b, float& timer, const float& time);
  static Vector2 LerpLinear(Vector2 a, Vector2 b, float& timer, const float& time);
  static float LerpSin(float a, float b, float& timer, const float& time);
  static Vector2 LerpSin(Vector2 a, Vector2 b, float& timer, const float& time);
  static Vector2 LerpSmootherstep(Vector2 a, Vector2 b, float& timer, const float& time);

  static float LerpDis(float a, float b, float speed);
  static int64_t LerpDis(int64_t a, int64_t b, float speed);
  static Vector2 LerpDis(Vector2 a, Vector2 b, float speed);
  // Angles in degrees; moves along the shorter way round.
  static float LerpDisAngle(float a, float b, float speed);

  // Signed difference from a to b in degrees, in (-180, 180].
  static float ShortestAngle(float a, float b);
};

}  // namespace stomp
