/*
 * Tests and grows boxes through their min and max corners, and carries a box through a matrix
 * without visiting each corner.
 */
#include "platform/core/Bounds.h"

namespace stomp {

bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Boxes that merely touch count as intersecting; a gap on one axis is enough to separate them.
bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a = min(), b = max(), c = o.min(), d = o.max();
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

void Bounds::Encapsulate(Vector3 p) {
  Vector3 lo = min(), hi = max();
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  *this = FromMinMax(lo, hi);
}

Bounds Bounds::Transformed(const Bounds& local, const Matrix4x4& m) {
  // Centre through the matrix; extents through the absolute linear part (exact for boxes).
  Vector3 c = m.MultiplyPoint3x4(local.center);
  Vector3 e;
  for (int row = 0; row < 3; ++row) {
    // m is indexed column first. A half size of 0.5 turned 45 degrees about y gives x = 0.354 +
    // 0.354 = 0.707.
    float v = std::fabs(m.m[0][row]) * local.extents.x + std::fabs(m.m[1][row]) * local.extents.y +
              std::fabs(m.m[2][row]) * local.extents.z;
    (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
  }
  return {c, e};
}

}  // namespace stomp
