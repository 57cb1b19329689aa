// Overlap and ray queries, and the static Physics front of the current engine's world.
#include <algorithm>

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/Engine.h"

namespace stomp {

using namespace physics_detail;

namespace {
// The unsigned cast keeps the shift well defined for a mask of -1, which accepts all layers. The
// layer wraps at 32, so layer 5 with mask 0x20 gives 1 and layer 37 gives the same answer.
bool InMask(int layer, int mask) { return (static_cast<uint32_t>(mask) >> (layer & 31)) & 1u; }

// Closest hit that passes the layer mask and trigger rule, per collider (compound children
// are told apart by Bullet's child index).
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const PhysicsWorld::Impl& w, int mask, bool triggers)
      : ClosestRayResultCallback(from, to), world(w), layerMask(mask), hitTriggers(triggers) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet fills in the local shape info for a child of a compound. A body with one direct shape
    // gives none, and ColliderOf then ignores the index.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderData* c = world.ColliderOf(r.m_collisionObject, child);
    // The filter runs before the base class records anything, so the stored point, normal and
    // collider belong to the same hit. Returning the unchanged fraction lets the ray go on to
    // accepted colliders behind a rejected one.
    if (!c || !InMask(c->key.layer, layerMask) || (c->key.trigger && !hitTriggers)) return m_closestHitFraction;
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const PhysicsWorld::Impl& world;
  int layerMask;
  bool hitTriggers;
  ColliderData* hit = nullptr;
};

PhysicsWorld& World() { return Engine::Current().GetModule<PhysicsWorld>(); }
}  // namespace

// Works on the scene's own colliders and not on the Bullet world, so it needs no SyncScene: layer,
// trigger flag and position are read live.
std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) {
  std::vector<ColliderData*> found;
  float r2 = radius * radius;
  for (auto& c : impl_->colliders) {
    Collider& col = *c->collider;
    if (!InMask(col.gameObject()->layer, layerMask) || (col.isTrigger && !hitTriggers)) continue;
    // Squared lengths spare a root, and the bound is inclusive: with radius 2, a closest point
    // exactly 2 away gives 4 <= 4 and counts.
    if ((col.ClosestPoint(center) - center).SqrMagnitude() <= r2) found.push_back(c.get());
  }
  // Sorting by id makes the result independent of the order in which colliders were enabled.
  std::sort(found.begin(), found.end(), [](ColliderData* a, ColliderData* b) { return a->id < b->id; });
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (ColliderData* c : found) out.push_back(c->collider);
  return out;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                           bool hitTriggers) {
  Vector3 dir = direction.Normalized();
  // The negated comparison also turns away a NaN distance. On each false return the caller's hit
  // is left untouched.
  if (dir.SqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  // Bullet holds its own copy of shapes and poses, so changes made since the last step must be
  // carried over before the ray is cast.
  SyncScene();
  // Bullet needs a finite end point, so an infinite maxDistance is cut to 1e5.
  float reach = std::min(maxDistance, 1e5f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCallback cb(from, to, *impl_, layerMask, hitTriggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
  // The fraction is relative to the shortened ray, not to maxDistance: 0.25 of a reach of 40 is
  // 10.
  hit.distance = cb.m_closestHitFraction * reach;
  hit.collider = cb.hit->collider;
  hit.rigidbody = hit.collider->attachedRigidbody();
  hit.transform = hit.collider->transform();
  return true;
}

// [SECTION] Physics

namespace {
bool HitTriggers(QueryTriggerInteraction q) {
  // The global setting is read at each query, so a change takes effect with the next call.
  if (q == QueryTriggerInteraction::UseGlobal) return Engine::Current().settings.queriesHitTriggers;
  return q == QueryTriggerInteraction::Collide;
}
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return World().OverlapSphere(center, radius, layerMask, HitTriggers(triggers));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, hit, layerMask, HitTriggers(triggers));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, hit, layerMask);
}

Vector3 Physics::gravity() { return Engine::Current().settings.gravity; }
// Only the setting changes here. SyncSettings compares it with the applied value at the next sync
// and then passes it to Bullet.
void Physics::SetGravity(Vector3 g) { Engine::Current().settings.gravity = g; }
bool Physics::queriesHitTriggers() { return Engine::Current().settings.queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { Engine::Current().settings.queriesHitTriggers = on; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  auto& pairs = Engine::Current().settings.ignoredLayerPairs;
  // Removing the pair in both orders first keeps repeated calls from piling up duplicates, and
  // makes (a, b) and (b, a) the same pair.
  std::erase_if(
      pairs, [&](std::pair<int, int> p) { return (p.first == a && p.second == b) || (p.first == b && p.second == a); });
  if (ignore) pairs.emplace_back(a, b);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  for (auto [x, y] : Engine::Current().settings.ignoredLayerPairs)
    if ((x == a && y == b) || (x == b && y == a)) return true;
  return false;
}

}  // namespace stomp
