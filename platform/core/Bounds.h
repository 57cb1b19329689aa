// Bounds: an axis-aligned box in world space (collider and renderer extents: queries, culling).
#pragma once

#include "platform/core/Math.h"

namespace stomp {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(Vector3 p) const;
  bool Intersects(const Bounds& o) const;
  void Encapsulate(Vector3 p);
  // The box around `local` carried through `m` (all eight corners).
  static Bounds Transformed(const Bounds& local, const Matrix4x4& m);
  static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

}  // namespace stomp
