/*
 * Computes the world-space geometry of box, sphere and capsule colliders and ties their lifetime
 * to the physics world. Enabling a collider adds it to PhysicsWorld; disabling and destruction
 * both take it out. bounds() and ClosestPoint() work alike: the centre goes through the whole
 * transform, sizes are multiplied by the absolute scale so that mirroring leaves them positive,
 * and rotation comes last. Both read the current fields and transform on each call and cache
 * nothing here.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Collider);
STOMP_REGISTER(BoxCollider);
STOMP_REGISTER(SphereCollider);
STOMP_REGISTER(CapsuleCollider);

void Collider::Reflect(TypeBuilder<Collider>& r) {
  r.Base<Component>();
  r.Field("isTrigger", &Collider::isTrigger);
  r.Field("center", &Collider::center);
}
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& r) {
  r.Base<Collider>();
  r.Field("size", &BoxCollider::size);
}
void SphereCollider::Reflect(TypeBuilder<SphereCollider>& r) {
  r.Base<Collider>();
  r.Field("radius", &SphereCollider::radius);
}
void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& r) {
  r.Base<Collider>();
  r.Field("radius", &CapsuleCollider::radius);
  r.Field("height", &CapsuleCollider::height);
  r.Field("direction", &CapsuleCollider::direction);
}

Vector3 CapsuleCollider::LocalHalfExtents() const {
  Vector3 h{radius, radius, radius};
  // Clamping keeps the index on a real axis. Radius 0.5, height 2, direction 1 gives (0.5, 1,
  // 0.5); with height 0.6 the radius wins and all three are 0.5.
  h[std::clamp(direction, 0, 2)] = std::max(height * 0.5f, radius);
  return h;
}

// [SECTION] lifecycle

Collider::~Collider() {
  if (auto* w = gameObject()->engine().FindModule<PhysicsWorld>()) w->Remove(this);
}

void Collider::OnEnable() { gameObject()->engine().GetModule<PhysicsWorld>().Add(this); }

void Collider::OnDisable() {
  if (auto* w = gameObject()->engine().FindModule<PhysicsWorld>()) w->Remove(this);
}

// [SECTION] geometry

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object. A body that has neither data nor is active and
  // enabled is passed over, and the walk goes on to the parents.
  for (const Transform* t = transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && (rb->data() || rb->isActiveAndEnabled()))
      return rb;
  return nullptr;
}

int Collider::layer() const { return gameObject()->layer; }

namespace {
Vector3 AbsScale(const Transform* t) {
  Vector3 s = t->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
float MaxAxis(Vector3 v) { return std::max({v.x, v.y, v.z}); }
}  // namespace

Bounds Collider::bounds() const {
  const Transform* t = transform();
  Vector3 c = t->TransformPoint(center);
  if (shape() == ColliderShape::Sphere) {
    float r = static_cast<const SphereCollider*>(this)->radius * MaxAxis(AbsScale(t));
    return {c, {r, r, r}};
  }
  // Extent of the rotated, scaled box around the shape.
  Vector3 h = Vector3::Scale(LocalHalfExtents(), AbsScale(t));
  Quaternion q = t->rotation();
  // Each world extent sums the absolute shares of the three rotated axes. Half extents (1, 2, 3)
  // turned 90 degrees about z give (2, 1, 3).
  Vector3 ax = q * Vector3::Right(), ay = q * Vector3::Up(), az = q * Vector3::Forward();
  Vector3 e{std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
            std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
            std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
  return {c, e};
}

Vector3 Collider::ClosestPoint(Vector3 p) const {
  const Transform* t = transform();
  Vector3 c = t->TransformPoint(center);
  Vector3 s = AbsScale(t);
  Quaternion q = t->rotation();
  auto aroundPoint = [&](Vector3 core, float r) {
    Vector3 d = p - core;
    float len = d.Magnitude();
    // With a non-negative radius, this test also keeps a point exactly on the core from dividing
    // by zero.
    return len <= r ? p : core + d * (r / len);
  };
  switch (shape()) {
    case ColliderShape::Sphere:
      return aroundPoint(c, static_cast<const SphereCollider*>(this)->radius * MaxAxis(s));
    case ColliderShape::Box: {
      Vector3 h = Vector3::Scale(static_cast<const BoxCollider*>(this)->size, s) * 0.5f;
      Vector3 local = q.Inverse() * (p - c);
      Vector3 clamped{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
      return c + q * clamped;
    }
    case ColliderShape::Capsule: {
      auto* cap = static_cast<const CapsuleCollider*>(this);
      int dir = std::clamp(cap->direction, 0, 2);
      // Direction 1 takes the larger of the z and x scales.
      float r = cap->radius * std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
      // Half the core segment, without caps: height 2, radius 0.5 and y scale 3 give 2.5. Zero
      // leaves a sphere.
      float half = std::max(cap->height * s[dir] * 0.5f - r, 0.0f);
      Vector3 axis;
      axis[dir] = 1;
      axis = q * axis;
      float along = std::clamp(Vector3::Dot(p - c, axis), -half, half);
      return aroundPoint(c + axis * along, r);
    }
  }
  return c;
}

}  // namespace stomp
