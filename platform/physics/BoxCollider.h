// BoxCollider: a box of `size` (local units) centred at `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace stomp {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};

  ColliderShape shape() const override { return ColliderShape::Box; }
  Vector3 shapeSizes() const override { return size; }
  static void Reflect(TypeBuilder<BoxCollider>& r);

 protected:
  Vector3 LocalHalfExtents() const override { return size * 0.5f; }
};

}  // namespace stomp
