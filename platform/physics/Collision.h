// Collision: what a component's OnCollisionEnter/Stay/Exit receives about the other side of
// a contact. The pointers are valid during the callback only; keep a Ref to hold on.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace stomp {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  Vector3 point;         // world space, on the other collider's surface
  Vector3 normal;        // world space, pointing from the other collider towards this one
  float separation = 0;  // negative while the shapes interpenetrate
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body (null when static)
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  std::vector<ContactPoint> contacts;  // empty on exit
  // Velocity of the other side relative to this one (other minus this), metres per second.
  Vector3 relativeVelocity;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace stomp
