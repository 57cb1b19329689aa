/*
 * Reads and rewrites 2D vectors by angle and length, and in the range helpers treats x and y as
 * the two ends of an interval.
 */
#include "kit/util/VectorUtils.h"

#include <cmath>

#include "platform/core/Random.h"

namespace stomp {

namespace {
constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.017453292f;
}  // namespace

float VectorUtils::GetRad(Vector2 v) { return std::atan2(v.y, v.x); }

float VectorUtils::GetDeg(Vector2 v) { return GetRad(v) * kRad2Deg; }

// For example (3, 4) with mag 2 has length 5 and becomes about (1.2, 1.6).
void VectorUtils::ClampMag(Vector2& v, float mag) { SetMag(v, Mathf::Clamp(v.Magnitude(), 0.0f, mag)); }

void VectorUtils::SetMag(Vector2& v, float mag) {
  float a = GetRad(v);
  v = Vector2(std::cos(a) * mag, std::sin(a) * mag);
}

void VectorUtils::SetRad(Vector2& v, float rad) {
  // Taken before v is overwritten; a zero vector has length 0 and stays zero at any angle.
  float len = v.Magnitude();
  v = Vector2(len * std::cos(rad), len * std::sin(rad));
}

void VectorUtils::SetDeg(Vector2& v, float deg) { SetRad(v, deg * kDeg2Rad); }

void VectorUtils::SetRadMag(Vector2& v, float rad, float mag) { v = Vector2(std::cos(rad) * mag, std::sin(rad) * mag); }

float VectorUtils::Random(const Vector2& v) { return stomp::Random::Range(v.x, v.y); }

// The ends must differ, as their distance is the divisor; 15 in (10, 20) gives 0.5.
float VectorUtils::PercentOf(const Vector2& v, float value) { return (value - v.x) / (v.y - v.x); }

float VectorUtils::PercentBy(const Vector2& v, float percent) { return v.x + (v.y - v.x) * percent; }

}  // namespace stomp
