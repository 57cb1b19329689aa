// Physics: queries against the physics world of the current engine, and its global settings
// (gravity, whether queries see triggers, the layer collision matrix). Settings come from
// data/project.json through engine.settings. Queries see the scene as it stands: moved
// transforms and new colliders are brought in first.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/Math.h"

namespace stomp {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, null when static
  Transform* transform = nullptr;  // the collider's transform
};

class Physics {
 public:
  static constexpr int AllLayers = -1;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Every enabled collider on a layer of `layerMask` that touches the sphere, ordered by
  // creation (oldest first). Triggers are included when the global setting says so.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The nearest hit along the ray within maxDistance; `direction` need not be normalised.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask = AllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = AllLayers);

  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  // The layer collision matrix: colliders on layers a and b pass through each other.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace stomp
