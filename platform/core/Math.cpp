/*
 * Implements the scalar, vector, quaternion and matrix arithmetic, with angles taken and returned
 * in degrees. Matrices are indexed m[column][row] and multiply column vectors, so the right-hand
 * factor of a product acts first. Degenerate input such as a zero axis or a singular matrix mostly
 * yields a neutral value instead of a division by zero, and several functions rely on that from
 * their helpers.
 */
#include "platform/core/Math.h"

namespace stomp {

namespace Mathf {
// floor rounds down, so negatives wrap upwards: Repeat(-90, 360) is -90 + 360 = 270. The clamp
// catches rounding just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float DeltaAngle(float current, float target) {
  // Gives the shorter way round, above -180 and up to 180: from 350 to 10 is -340, wrapped to 20;
  // from 10 to 350 is 340, then -20.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // A triangle wave: with length 3, t = 4 gives 3 - |4 - 3| = 2, on the way back down.
  return length - std::fabs(t - length);
}
float MoveTowards(float current, float target, float maxDelta) {
  // Landing exactly on the target prevents overshoot. A negative maxDelta moves away from it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The curve 3t² - 2t³ is flat at both ends; t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
}  // namespace Mathf

Vector2 Vector2::Normalized() const {
  float m = Magnitude();
  return m > Mathf::Epsilon ? *this / m : Vector2{};
}

Vector3 Vector3::Normalized() const {
  float m = Magnitude();
  // Too short a vector becomes exactly zero, which AngleAxis and LookRotation test for.
  return m > Mathf::Epsilon ? *this / m : Vector3{};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) {
  float sq = n.SqrMagnitude();
  if (sq < 1e-12f) return v;
  // Dividing by the squared length means `n` need not be a unit vector.
  return v - n * (Dot(v, n) / sq);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float m = d.Magnitude();
  // The zero test matters when maxDelta is negative: the division below would be by zero.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float m = v.Magnitude();
  return m > maxLength ? v / m * maxLength : v;
}

Color Color::FromHex(uint32_t rgba) {
  // Red is the top byte, alpha the lowest: 0xFF800040 gives 1, 0.502, 0, 0.251.
  return {((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f,
          (rgba & 0xff) / 255.0f};
}

Quaternion Quaternion::NormalizedFrom(float sqrMagnitude) const {
  float m = std::sqrt(sqrMagnitude);
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 a = axis.Normalized();
  if (a.SqrMagnitude() == 0.0f) return Identity();
  // Quaternions hold the half angle: 90 degrees about up gives y = w = 0.707.
  float h = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) * AngleAxis(ez, Vector3::Forward());
}

static float Wrap360(float a) {
  // fmod keeps the sign, so -90 becomes 270 in the next step. Values within 1e-4 of 360 become 0,
  // so rounding noise does not show as a full turn.
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz. With R's rows: R[1][2] = -sin(x).
  Quaternion q = Normalized();
  float sx = 2.0f * (q.w * q.x - q.y * q.z);
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float ex, ey, ez;
  // Looking straight up or down, y and z turn about the same axis and cannot be told apart; z is
  // set to 0 and y takes the whole turn.
  if (std::fabs(sx) > 0.99999f) {
    ex = std::copysign(90.0f, sx);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    ez = 0.0f;
  } else {
    ex = std::asin(sx) * Mathf::Rad2Deg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // `up` along the view direction leaves no sideways axis, so the shortest turn from +z is used.
  if (r.SqrMagnitude() == 0.0f) return FromToRotation(Vector3::Forward(), f);
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quaternion q;
  // Each branch first finds a component that is not near zero, since `s` is four times it and
  // divides the others. The identity has trace 3, so s = 4 and w = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return Identity();
  // For opposite vectors the cross product vanishes and any perpendicular axis will do; up
  // replaces right when `a` lies along right.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // (axis·sin, 1 + cos) points the same way as the half-angle quaternion, so normalizing replaces
  // the trigonometry.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Angles under about 0.16 degrees count as zero, which makes RotateTowards finish on its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = bIn;
  float d = Dot(a, b);
  // Negating one end keeps its rotation but takes the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations would divide by a sine close to zero, so they are blended linearly and
  // normalized.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees between them and maxDegrees 30, t is 1/3; the cap at 1 stops overshoot.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
  Matrix4x4 r;
  // The first three columns are the scaled axes after rotation, so scale acts first, then
  // rotation, then translation.
  Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
  r.m[0][0] = cx.x, r.m[0][1] = cx.y, r.m[0][2] = cx.z, r.m[0][3] = 0;
  r.m[1][0] = cy.x, r.m[1][1] = cy.y, r.m[1][2] = cy.z, r.m[1][3] = 0;
  r.m[2][0] = cz.x, r.m[2][1] = cz.y, r.m[2][2] = cz.z, r.m[2][3] = 0;
  r.m[3][0] = t.x, r.m[3][1] = t.y, r.m[3][2] = t.z, r.m[3][3] = 1;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
  Matrix4x4 r;
  float ct = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
  for (auto& c : r.m)
    for (float& v : c) v = 0;
  r.m[0][0] = ct / aspect;
  r.m[1][1] = ct;
  // View space looks along +z: clip w = +z, depth maps near..far to -1..1.
  r.m[2][2] = (f + n) / (f - n);
  r.m[2][3] = 1.0f;
  // With n = 1 and f = 3 the terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 =
  // 1.
  r.m[3][2] = -2.0f * f * n / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
  Matrix4x4 r;
  // Scale and offset map each range to -1..1: for l = 0 and rt = 200 they are 0.01 and -1.
  r.m[0][0] = 2.0f / (rt - l);
  r.m[1][1] = 2.0f / (t - b);
  r.m[2][2] = 2.0f / (f - n);
  r.m[3][0] = -(rt + l) / (rt - l);
  r.m[3][1] = -(t + b) / (t - b);
  r.m[3][2] = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int rw = 0; rw < 4; ++rw) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][rw] * o.m[c][k];
      r.m[c][rw] = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
          m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
  // The perspective divide; a point with w = 0 is left undivided.
  float w = r.w != 0.0f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  // Skips the divide by w, so it suits matrices whose bottom row is 0, 0, 0, 1.
  Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
  return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  // w = 0 leaves out the translation, as directions need.
  Vector4 r = *this * Vector4{v.x, v.y, v.z, 0.0f};
  return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::Transposed() const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int rw = 0; rw < 4; ++rw) r.m[c][rw] = m[rw][c];
  return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Gauss-Jordan on a row-major copy.
  float a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m[c][r];
      a[r][c + 4] = r == c ? 1.0f : 0.0f;
    }
  for (int c = 0; c < 4; ++c) {
    // Taking the largest entry as pivot limits rounding error and gets past a zero on the
    // diagonal.
    int piv = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
    // A singular matrix, such as one with a zero scale, gives the identity.
    if (std::fabs(a[piv][c]) < 1e-12f) return Identity();
    for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[piv][k]);
    float inv = 1.0f / a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      // Copied first, because the loop overwrites a[r][c] while still needing its old value.
      float f = a[r][c];
      for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
    }
  }
  Matrix4x4 out;
  // The left half is now the identity and the right half the inverse, turned back to column-first
  // indexing.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[c][r] = a[r][c + 4];
  return out;
}

}  // namespace stomp
