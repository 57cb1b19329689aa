/*
 * Pins down the conventions of the math types: left-handed axes with y up, angles in degrees, and
 * Euler rotations applied in the order z, x, y. Rotations are mostly judged by where they send a
 * known vector, because different angles can describe the same rotation. Edge cases such as zero
 * vectors, looking straight up and a pitch near 90 degrees have their own checks.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace stomp {
namespace math_test {
namespace {

// The tolerance is absolute and applies to each component, so it suits values of about unit size.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAppliesZThenXThenY) {
  // Yaw 90 turns forward (+z) to the right (+x): left-handed, y up.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  // Pitch 90 turns forward down.
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  // Roll 90 about z turns right to up.
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
  // Order: z first, then x, then y.
  Quaternion q = Quaternion::Euler(30, 40, 50);
  // The rightmost factor acts on the vector first, so the z rotation stands last in the product.
  Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                      Quaternion::AngleAxis(50, Vector3::Forward());
  ExpectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
}

TEST(Math, EulerAnglesRoundTrip) {
  // Includes a pitch of 89.5, close to the point where yaw and roll turn about the same axis and
  // are hard to tell apart.
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-45, 170, 5}, {80, 0, -90}, {0, 270, 0}, {89.5f, 45, 0}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    // Compares rotations, not angles: a pitch of -45 may come back as 315 and still be right.
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  // Angles are read back as positive values, so -90 becomes 270.
  ExpectNear(Quaternion::Euler(-90, 0, 0).EulerAngles(), {270, 0, 0}, 1e-2f);
}

TEST(Math, LookRotationFacesForwardWithWorldUp) {
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
  for (Vector3 d : dirs) {
    Quaternion q = Quaternion::LookRotation(d);
    ExpectNear(q * Vector3::Forward(), d.Normalized());
    EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-4f);  // no roll
  }
  // Looking straight up runs parallel to the default up vector, which then cannot settle the roll,
  // so only the forward direction is checked.
  ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
}

TEST(Math, AngleIsUnsignedDegreesAndZeroForZeroVectors) {
  struct Case {
    Vector3 a, b;
    float deg;
  } cases[] = {{{1, 0, 0}, {0, 0, 1}, 90},
               {{1, 0, 0}, {-1, 0, 0}, 180},
               {{1, 0, 0}, {1, 1, 0}, 45},
               {{0, 0, 0}, {1, 0, 0}, 0},
               {{1e-20f, 0, 0}, {0, 1, 0}, 0}};
  // The last case is a perpendicular pair whose plain arccosine would give 90, but a length of
  // 1e-20 counts as zero and so the angle is 0.
  for (auto& c : cases) EXPECT_NEAR(Vector3::Angle(c.a, c.b), c.deg, 1e-3f);
}

TEST(Math, MatrixInverseAndPointTransforms) {
  // Uneven scale combined with rotation means that a mere transpose would not pass for the
  // inverse.
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p{0.5f, -1, 2};
  ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
  // A point on the axis at the far distance lands at depth 1. This needs the division by w that
  // MultiplyPoint makes.
  ExpectNear(Matrix4x4::Perspective(60, 1, 0.1f, 100).MultiplyPoint({0, 0, 100}), {0, 0, 1}, 1e-3f);
}

TEST(Math, ScalarHelpers) {
  EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2.0f), 10.0f);
  // The shortest signed way round: 10 - 350 = -340, which wraps to +20.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
  // The value rises to 2 and turns back, so 3 gives 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
}

}  // namespace
}  // namespace math_test
}  // namespace stomp
