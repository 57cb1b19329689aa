// Collider: the base of the box, sphere and capsule shapes of the physics world. A collider
// belongs to the nearest enabled Rigidbody on its object or a parent (all colliders of one
// body form one compound shape); without one it is static. Sizes are in local units and
// scaled by the transform. A trigger collider reports overlaps (OnTrigger*) instead of
// colliding. The collider's layer is its object's layer. Field changes made by code take
// effect at the next physics step (or query).
#pragma once

#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center;  // local offset of the shape from the object's origin

  ~Collider() override;

  virtual ColliderShape shape() const = 0;
  // The shape's own sizes: box (size), sphere (radius, 0, 0), capsule (radius, height, direction).
  virtual Vector3 shapeSizes() const = 0;
  // The body this collider moves with; null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape.
  Bounds bounds() const;
  int layer() const;

  // Closest point of the shape to `p` in world space (`p` itself when inside).
  Vector3 ClosestPoint(Vector3 p) const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Collider>& r);

 protected:
  // Half extents of the shape in its own local frame, unscaled (for bounds).
  virtual Vector3 LocalHalfExtents() const = 0;
};

}  // namespace stomp
