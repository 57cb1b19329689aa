// Internal to platform/physics: the records the world keeps for bodies and colliders, and the
// Bullet world itself. Not for use outside this folder.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace stomp {

class Transform;

namespace physics_detail {

struct BodyData;
using PairKey = std::pair<int64_t, int64_t>;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// What a collider's shape was built from; a change means a rebuild.
struct ShapeKey {
  ColliderShape kind = ColliderShape::Box;
  Vector3 a, b;  // box: center, size; sphere: center, (radius); capsule: center, (radius, height, dir)
  Vector3 scale;
  bool trigger = false;
  int layer = 0;
  Vector3 relPos;  // placement relative to the owning body (solid children only)
  Quaternion relRot;
  bool operator==(const ShapeKey&) const = default;
};

// Tag stored in btCollisionObject::getUserIndex().
enum ObjectKind { kBodyObject = 1, kColliderObject = 2 };

struct ColliderData {
  Collider* collider = nullptr;
  int64_t id = 0;
  BodyData* owner = nullptr;  // the body this collider moves with (solid or trigger)
  int childIndex = -1;        // index in the owner's compound (solid children)
  ShapeKey key;
  bool built = false;
  // The owner is looked for again only when bodies come or go or the hierarchy above the
  // collider changes; the own object's pose only when the transform moved.
  uint64_t ownerEpoch = 0;
  uint64_t seenParentVersion = ~0ull;
  uint64_t seenWorldVersion = ~0ull;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
  bool inWorld = false;
  Vector3 syncedPos;  // world pose of the own object at the last sync
  Quaternion syncedRot;
};

struct BodyData {
  Rigidbody* body = nullptr;
  int64_t id = 0;
  // Several solid colliders, or one placed off the body's origin: a compound of them. One
  // collider right on the body's origin is the body's shape itself (no compound around it).
  std::unique_ptr<btCompoundShape> compound;
  bool direct = false;
  uint64_t seenWorldVersion = ~0ull;  // of the body's transform at the last sync
  uint64_t seenHierarchyVersion = ~0ull;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> rb;
  std::vector<ColliderData*> solids;  // compound children, in child index order
  bool dirty = true;
  bool inWorld = false;
  // Applied settings (to notice field changes).
  float mass = -1, drag = -1, angularDrag = -1;
  int gravity = -1, kinematic = -1, ccd = -1;
  Vector3 syncedPos;
  Quaternion syncedRot;
  Vector3 preStepVelocity;  // before the solver acted: what contacts report
  bool hasMovePos = false, hasMoveRot = false;
  Vector3 movePos;
  Quaternion moveRot;
  // The path (Rigidbody.h): on it now; touched by another body in the last step; steps at
  // rest in a row while off it.
  bool onPath = false, touched = false;
  int restingSteps = 0;
  float pathHeight = 0;  // world height it came to rest at: the path's
  // Simulated as kinematic: set so, or on its path.
  bool Kinematic() const { return body->isKinematic || onPath; }
};

// One touching pair of colliders in a step (ids ordered: a.id < b.id), with the bodies they
// moved with; its points are a range of the step's point pool.
struct ContactRecord {
  PairKey key;
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  bool trigger = false;
  uint32_t firstPoint = 0, pointCount = 0;  // as seen from A (normal towards A)
};

// One contact point of a step before grouping by pair.
struct PointEntry {
  PairKey key;
  ColliderData* a;
  ColliderData* b;
  bool trigger;
  uint32_t seq;  // order gathered, to keep Bullet's point order within a pair
  ContactPoint point;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  Engine& engine;
  // Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, some
  // megabytes that every world touches page by page as it is made; a street never has that
  // many pairs at once, and past a pool's end Bullet allocates each one on its own.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
  }
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  } filter;

  std::vector<std::unique_ptr<physics_detail::BodyData>> bodies;
  std::vector<std::unique_ptr<physics_detail::ColliderData>> colliders;
  std::unordered_map<const Collider*, physics_detail::ColliderData*> colliderIndex;
  // Contacts of the last step and of this one, sorted by pair, with their point pools; kept
  // between steps so that a warm step allocates nothing.
  std::vector<physics_detail::ContactRecord> contacts, nextContacts;
  std::vector<ContactPoint> points, nextPoints;
  std::vector<physics_detail::PointEntry> gathered;
  // Scratch of one delivery: the listening components and the collision handed to them.
  std::vector<Ref<Component>> listeners;
  std::vector<ContactPoint> mirrored;
  Collision collision;
  std::vector<std::pair<int, physics_detail::BodyData*>> writeOrder;
  uint64_t ownerEpoch = 1;  // bumped when a body comes or goes
  uint64_t writeOrderEpoch = 0;
  std::vector<std::pair<int, int>> appliedIgnored;
  uint32_t ignoreMask[32] = {};
  Vector3 appliedGravity{0, 1e9f, 0};
  long long steps = 0;

  // [sync]
  void Sync();
  void SyncSettings();
  void AssignOwners();
  void RebuildBody(physics_detail::BodyData& b);
  void RebuildOwnObject(physics_detail::ColliderData& c);
  void ApplyProps(physics_detail::BodyData& b);
  void PosesIn();
  void WriteBack();
  void AddBodyToWorld(physics_detail::BodyData& b);
  void RemoveBodyFromWorld(physics_detail::BodyData& b);
  void AddOwnObject(physics_detail::ColliderData& c);
  void RemoveOwnObject(physics_detail::ColliderData& c);
  void ReAddAll();
  bool LayersCollide(int a, int b) const { return !(ignoreMask[a & 31] >> (b & 31) & 1u); }
  physics_detail::ColliderData* Find(const Collider* c) const;
  // The collider of a Bullet object (child index for compounds); null when unknown.
  physics_detail::ColliderData* ColliderOf(const btCollisionObject* o, int childIndex) const;

  // [contacts]
  void GatherContacts();
  void Dispatch();
  // [paths] After a step: bodies touched by another body leave their paths; bodies that
  // came to rest take them.
  void UpdatePaths();
  // Before a step: bodies with a path clearance that are near another body are the dynamic
  // bodies for this step (and stay off their paths while near).
  void ClearPaths();
  struct Box {
    btVector3 lo, hi;
    physics_detail::BodyData* body;
    float clearance;
  };
  // Scratch of ClearPaths, kept across steps: the boxes in body order, their sort keys, and
  // the boxes sorted by the low x.
  std::vector<Box> pathBoxes;
  std::vector<uint64_t> boxOrder;
  std::vector<Box> boxes;
};

namespace physics_detail {
// Shape of a collider scaled by `scale`, centred at its own origin.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Vector3 scale);
// Placement of the collider's shape centre in world space.
void ShapeWorldPose(const Collider& c, Vector3& pos, Quaternion& rot);
}  // namespace physics_detail

}  // namespace stomp
