// SphereCollider: a sphere of `radius` centred at `center`; scaled by the largest axis of
// the transform's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace stomp {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ColliderShape shape() const override { return ColliderShape::Sphere; }
  Vector3 shapeSizes() const override { return {radius, 0, 0}; }
  static void Reflect(TypeBuilder<SphereCollider>& r);

 protected:
  Vector3 LocalHalfExtents() const override { return {radius, radius, radius}; }
};

}  // namespace stomp
