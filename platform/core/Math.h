// Geometry types of the engine: y up, the street along +z, left-handed.
// Euler angles are degrees applied z, then x, then y. Quaternion * vector rotates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace stomp {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-5f;
// The lower bound is tested first, so with lo above hi a value under lo gives lo: Clamp(5, 10, 0)
// is 10. NaN fails both comparisons and comes back unchanged, and so passes through Clamp01 and
// Lerp too.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a falling range as well: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. The test for
// equal ends keeps the division from being by zero; such a range gives 0 whatever v is.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude and has a floor of 1e-6, without which values
  // near zero would almost have to be identical. Around 1000 it is about 0.001, so 1000 and
  // 1000.0005 match, while 0 and 0.0005 do not.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Wraps an angle difference into (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
float PingPong(float t, float length);
float MoveTowards(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  // There is no guard for s == 0: the components become infinite or NaN.
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Exact comparison of the components, without the tolerance of Approximately; results of
  // different calculations may differ in the last bit and compare unequal.
  bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are just compared; the limit must then be squared too, 25
  // for a distance of 5.
  float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const;
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  bool operator==(const Vector3&) const = default;
  // Indices are not checked: anything other than 0 or 1, -1 and 3 included, reaches z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  // Zero for (near) zero vectors, like the normalisation games expect.
  Vector3 Normalized() const;

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Left-handed cross product (same formula; the handedness is in the axes).
  static Vector3 Cross(Vector3 a, Vector3 b) {
    // The order of the operands matters, since swapping them negates the result. Right x Up gives
    // (0, 0, 1), which is Forward.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  // A t outside [0, 1] goes past the ends: from 0 to 10 with t = 1.5 a component reaches 15, where
  // Lerp stops at 10.
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Unsigned angle in degrees; 0 when either vector is (near) zero.
  static float Angle(Vector3 from, Vector3 to);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 normal);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
  Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
  Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  bool operator==(const Vector4&) const = default;
  static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
};

struct Color {
  // Alpha starts at 1, so a default Color is opaque black, not the transparent Clear().
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Alpha takes part in the arithmetic like the other channels and nothing is clamped: the sum of
  // two opaque colours has alpha 2, and White() * 0.5f is half transparent as well as grey.
  Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
  static Color Lerp(Color a, Color b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color FromHex(uint32_t rgba);
};

// Held as a corner and a size; the far edges are computed from them, so changing x or y moves the
// rectangle instead of resizing it.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // The near edges are inside and the far ones outside, so a point on the border shared by two
  // adjoining rectangles belongs to one of them. A zero or negative width or height contains
  // nothing.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  bool operator==(const Rect&) const = default;
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  // The right operand is applied first: for unit quaternions (a * b) * v equals a * (b * v), up to
  // rounding. Swapping the operands generally gives another rotation.
  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vector3 operator*(Vector3 v) const {
    // Expands q * v * inverse(q) into two cross products, which holds for unit length; other
    // lengths distort the result. For 90 degrees about y, (0, 0.707, 0, 0.707), and v = (0, 0, 1):
    // t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross product adds (0, 0, -1), giving
    // (1, 0, 0), so forward turns to right.
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // Compares components, not rotations: q and its negation turn vectors alike but are unequal
  // here.
  bool operator==(const Quaternion&) const = default;
  // Negating the vector part inverts a unit quaternion; there is no division by the squared
  // length, so normalise first if the length may have drifted.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const {
    const float s = x * x + y * y + z * z + w * w;
    if (s == 1.0f) return {x, y, z, w};  // what dividing by sqrt(1) would give, bit for bit
    return NormalizedFrom(s);
  }
  // This divided by the square root of `sqrMagnitude` (identity when that is about 0).
  Quaternion NormalizedFrom(float sqrMagnitude) const;
  // Degrees, each in [0, 360).
  Vector3 EulerAngles() const;

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // For unit quaternions a result near 1 or near -1 means nearly the same rotation, so compare the
  // absolute value when the sign of the quaternion is irrelevant.
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

// Column-major 4x4 matrix (m[col][row]); transforms column vectors.
struct Matrix4x4 {
  // Each inner brace is a column, so a translation sits in m[3][0] to m[3][2]. The identity
  // default is relied on by MultiplyAffine.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  // Perspective projection for a left-handed view space looking along +z, to GL clip space.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  Matrix4x4 operator*(const Matrix4x4& o) const;
  // The same product for two placements (bottom rows 0 0 0 1), without the terms that are
  // zero there: what operator* gives for them, in a quarter of the work.
  static Matrix4x4 MultiplyAffine(const Matrix4x4& a, const Matrix4x4& b) {
    // Starts as the identity, and the loops write rows 0 to 2, so the bottom row stays 0 0 0 1.
    // Being a separate matrix, it also lets the caller assign the result to a or b.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
      for (int rw = 0; rw < 3; ++rw)
        r.m[c][rw] = a.m[0][rw] * b.m[c][0] + a.m[1][rw] * b.m[c][1] + a.m[2][rw] * b.m[c][2];
    // The last column of b has 1 in its bottom row, so the translation of a is added there in
    // full. If a scales by 2 and moves x by 5, and b moves x by 1, the result moves x by 2 * 1 + 5
    // = 7.
    for (int rw = 0; rw < 3; ++rw) r.m[3][rw] += a.m[3][rw];
    return r;
  }
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
  Matrix4x4 Transposed() const;
  // Sixteen floats, column after column: element (col, row) is at col * 4 + row, the translation
  // at 12 to 14. The pointer refers into this matrix and must not outlive it, so do not take it
  // from a temporary and keep it.
  const float* data() const { return &m[0][0]; }
};

}  // namespace stomp
