// VectorUtils: 2D vector read-outs and in-place polar rewrites (radians unless the name
// says degrees), percentages within a range and a random value within a range.
// Single precision throughout.
#pragma once

#include "platform/core/Math.h"

namespace stomp {

class VectorUtils {
 public:
  // atan2(v.y, v.x), in (-pi, pi]; 0 for the zero vector.
  static float GetRad(Vector2 v);
  static float GetDeg(Vector2 v);

  // Length limited to [0, mag], direction kept (the zero vector stays zero).
  static void ClampMag(Vector2& v, float mag);
  // Length set to mag along the current direction (the zero vector points along +x).
  static void SetMag(Vector2& v, float mag);
  static void SetRad(Vector2& v, float rad);
  static void SetDeg(Vector2& v, float deg);
  static void SetRadMag(Vector2& v, float rad, float mag);

  // Uniform in [v.x, v.y], both ends included, from the shared generator.
  static float Random(const Vector2& v);
  // Where value lies in the range x..y (0 at x, 1 at y); not limited.
  static float PercentOf(const Vector2& v, float value);
  // The value at percent of the range x..y; not limited.
  static float PercentBy(const Vector2& v, float percent);
};

}  // namespace stomp
