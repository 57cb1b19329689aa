// CapsuleCollider: a capsule of total `height` (caps included) and `radius` along the local
// axis `direction` (0 = x, 1 = y, 2 = z), centred at `center`. A height below twice the
// radius gives a sphere.
#pragma once

#include "platform/physics/Collider.h"

namespace stomp {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  ColliderShape shape() const override { return ColliderShape::Capsule; }
  Vector3 shapeSizes() const override { return {radius, height, static_cast<float>(direction)}; }
  static void Reflect(TypeBuilder<CapsuleCollider>& r);

 protected:
  Vector3 LocalHalfExtents() const override;
};

}  // namespace stomp
