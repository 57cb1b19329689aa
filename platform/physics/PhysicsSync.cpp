// Bringing the Bullet world up to date with the scene before a step or a query, and writing
// simulated poses back after a step.
#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"

namespace stomp {

using namespace physics_detail;

namespace {

BodyData* FindOwner(const Collider& c) {
  // One body per object: the first Rigidbody of the nearest object that has one in the world.
  for (const Transform* t = c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->data()) return rb->data();
  return nullptr;
}

// Placement of a solid child relative to its body, from local values only (so that it does
// not drift with float noise while the body moves).
void RelativePose(const Collider& c, const Transform* bodyT, Vector3& pos, Quaternion& rot) {
  Vector3 p = c.center;
  Quaternion r = Quaternion::Identity();
  const Transform* t = c.transform();
  for (; t && t != bodyT; t = t->parent()) {
    p = t->localRotation() * Vector3::Scale(p, t->localScale()) + t->localPosition();
    r = t->localRotation() * r;
  }
  pos = Vector3::Scale(p, bodyT->lossyScale());
  rot = r;
}

ShapeKey MakeKey(const Collider& c, const BodyData* owner) {
  ShapeKey k;
  k.kind = c.shape();
  k.a = c.center;
  k.b = c.shapeSizes();
  k.scale = c.transform()->lossyScale();
  k.trigger = c.isTrigger;
  k.layer = c.gameObject()->layer;
  if (owner && !k.trigger) RelativePose(c, owner->body->transform(), k.relPos, k.relRot);
  return k;
}

btTransform ToBtTransform(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace

void PhysicsWorld::Impl::Sync() {
  SyncSettings();
  AssignOwners();
  // Take dirty bodies apart first: a collider may move from one body to another.
  for (auto& b : bodies)
    if (b->dirty) {
      RemoveBodyFromWorld(*b);
      b->rb->setCollisionShape(b->empty.get());
      b->compound.reset();
    }
  for (auto& b : bodies)
    if (b->dirty) RebuildBody(*b);
  for (auto& c : colliders)
    if (!c->built) RebuildOwnObject(*c);
  for (auto& b : bodies) ApplyProps(*b);
  PosesIn();
}

void PhysicsWorld::Impl::AssignOwners() {
  for (auto& c : colliders) {
    BodyData* owner = c->owner;
    uint64_t hv = c->collider->transform()->hierarchyVersion();
    if (c->ownerEpoch != ownerEpoch || c->seenParentVersion != hv || !c->built) {
      owner = FindOwner(*c->collider);
      c->ownerEpoch = ownerEpoch;
      c->seenParentVersion = hv;
    }
    ShapeKey key = MakeKey(*c->collider, owner);
    if (owner == c->owner && key == c->key && c->built) continue;
    if (c->owner) c->owner->dirty = true;
    if (owner) owner->dirty = true;
    c->owner = owner;
    c->key = key;
    c->built = false;
  }
}

void PhysicsWorld::Impl::RebuildBody(BodyData& b) {
  b.solids.clear();
  for (auto& c : colliders)
    if (c->owner == &b && !c->key.trigger) b.solids.push_back(c.get());
  std::sort(b.solids.begin(), b.solids.end(), [](ColliderData* x, ColliderData* y) { return x->id < y->id; });
  b.direct = false;
  if (b.solids.size() == 1 && b.solids[0]->key.relPos == Vector3{} &&
      b.solids[0]->key.relRot == Quaternion::Identity()) {
    // One collider on the body's origin: its shape is the body's, with no compound around it.
    ColliderData& c = *b.solids[0];
    RemoveOwnObject(c);
    c.object.reset();
    c.shape = MakeShape(*c.collider, c.key.scale);
    c.childIndex = 0;
    c.built = true;
    b.rb->setCollisionShape(c.shape.get());
    b.direct = true;
  } else if (!b.solids.empty()) {
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    for (size_t i = 0; i < b.solids.size(); ++i) {
      ColliderData& c = *b.solids[i];
      RemoveOwnObject(c);
      c.object.reset();
      c.shape = MakeShape(*c.collider, c.key.scale);
      c.childIndex = static_cast<int>(i);
      b.compound->addChildShape(ToBtTransform(c.key.relPos, c.key.relRot), c.shape.get());
      c.built = true;
    }
    b.rb->setCollisionShape(b.compound.get());
  }
  b.dirty = false;
  b.mass = -1;  // inertia follows the new shape
  AddBodyToWorld(b);
}

void PhysicsWorld::Impl::RebuildOwnObject(ColliderData& c) {
  RemoveOwnObject(c);
  c.object.reset();
  c.shape = MakeShape(*c.collider, c.key.scale);
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setUserIndex(kColliderObject);
  c.object->setUserPointer(&c);
  int flags = c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  if (c.owner) c.object->setActivationState(DISABLE_DEACTIVATION);
  ShapeWorldPose(*c.collider, c.syncedPos, c.syncedRot);
  btTransform tr = ToBtTransform(c.syncedPos, c.syncedRot);
  c.object->setWorldTransform(tr);
  c.object->setInterpolationWorldTransform(tr);
  c.childIndex = -1;
  c.built = true;
  AddOwnObject(c);
}

void PhysicsWorld::Impl::ApplyProps(BodyData& b) {
  Rigidbody& r = *b.body;
  btRigidBody& rb = *b.rb;
  int kin = b.Kinematic() ? 1 : 0;
  if (r.mass != b.mass || kin != b.kinematic) {
    // Off its path: at rest where the path left it, as a body its transform carried was.
    const bool leavesPath = b.kinematic == 1 && !kin && !r.isKinematic;
    bool was = b.inWorld;
    RemoveBodyFromWorld(b);
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (kin)
      rb.forceActivationState(DISABLE_DEACTIVATION);
    else if (rb.getActivationState() == DISABLE_DEACTIVATION)
      rb.forceActivationState(ACTIVE_TAG);
    float m = kin ? 0.0f : std::max(r.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kin) {
      if (b.compound) {
        b.compound->calculateLocalInertia(m, inertia);
      } else if (b.direct) {
        // As a compound of the one shape would give: the box around the shape.
        btVector3 lo, hi;
        b.rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 l = hi - lo;
        inertia =
            btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(), l.x() * l.x() + l.y() * l.y()) *
            (m / 12.0f);
      } else {
        inertia = btVector3(m, m, m) * 0.4f;
      }
    }
    rb.setMassProps(m, inertia);
    rb.updateInertiaTensor();
    b.mass = r.mass;
    b.kinematic = kin;
    if (leavesPath) {
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      rb.setInterpolationWorldTransform(rb.getWorldTransform());
      rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
      rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    b.gravity = -1;
    if (was || !b.inWorld) AddBodyToWorld(b);
  }
  int grav = r.useGravity ? 1 : 0;
  if (grav != b.gravity) {
    int flags = rb.getFlags();
    rb.setFlags(grav ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(grav ? world.getGravity() : btVector3(0, 0, 0));
    b.gravity = grav;
  }
  if (r.drag != b.drag || r.angularDrag != b.angularDrag) {
    // Drag is a decay rate per second: v shrinks by exp(-drag * t).
    auto damping = [](float d) { return std::clamp(1.0f - std::exp(-std::max(d, 0.0f)), 0.0f, 1.0f); };
    rb.setDamping(damping(r.drag), damping(r.angularDrag));
    b.drag = r.drag;
    b.angularDrag = r.angularDrag;
  }
  int ccd = r.collisionDetectionMode == CollisionDetectionMode::Discrete ? 0 : 1;
  if (ccd != b.ccd) {
    float extent = 0;
    if (ccd && (b.compound || b.direct)) {
      btVector3 lo, hi;
      b.rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 half = (hi - lo) * 0.5f;
      extent = std::min({half.x(), half.y(), half.z()});
    }
    rb.setCcdMotionThreshold(ccd ? std::max(extent * 0.5f, 1e-3f) : 0.0f);
    rb.setCcdSweptSphereRadius(ccd ? std::max(extent * 0.8f, 1e-3f) : 0.0f);
    b.ccd = ccd;
  }
}

void PhysicsWorld::Impl::PosesIn() {
  for (auto& bp : bodies) {
    BodyData& b = *bp;
    Transform* t = b.body->transform();
    if (b.onPath) {
      // Carried along the ground it rests on: what moves it up or down is not its path.
      if (b.hasMovePos) b.movePos.y = b.pathHeight;
      if (Vector3 p = t->position(); p.y != b.pathHeight) t->SetPosition({p.x, b.pathHeight, p.z});
    }
    uint64_t wv = t->worldVersion();
    if (wv == b.seenWorldVersion && !b.hasMovePos && !b.hasMoveRot) continue;  // nothing moved it
    b.seenWorldVersion = wv;
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    bool moved = !(p == b.syncedPos) || !(q == b.syncedRot);
    bool kin = b.Kinematic();
    if (b.hasMovePos || b.hasMoveRot) {
      const btTransform& cur = b.rb->getWorldTransform();
      Vector3 tp = b.hasMovePos ? b.movePos : (moved ? p : FromBt(cur.getOrigin()));
      Quaternion tq = b.hasMoveRot ? b.moveRot : (moved ? q : FromBt(cur.getRotation()));
      p = tp, q = tq, moved = true;
      if (!kin) b.hasMovePos = b.hasMoveRot = false;
    }
    b.syncedPos = t->position();
    b.syncedRot = t->rotation();
    if (!moved) continue;
    btTransform tr = ToBtTransform(p, q);
    b.rb->setWorldTransform(tr);
    // A kinematic body keeps its previous placement as the start of its motion this step;
    // Bullet derives its velocity from the two, which is what pushes dynamic bodies.
    if (!kin) {
      b.rb->setInterpolationWorldTransform(tr);
      b.rb->activate(true);
    }
    if (b.inWorld) world.updateSingleAabb(b.rb.get());
  }
  for (auto& cp : colliders) {
    ColliderData& c = *cp;
    if (!c.object) continue;
    uint64_t wv = c.collider->transform()->worldVersion();
    if (wv == c.seenWorldVersion) continue;
    c.seenWorldVersion = wv;
    Vector3 p;
    Quaternion q;
    ShapeWorldPose(*c.collider, p, q);
    if (p == c.syncedPos && q == c.syncedRot) continue;
    c.syncedPos = p;
    c.syncedRot = q;
    btTransform tr = ToBtTransform(p, q);
    c.object->setWorldTransform(tr);
    c.object->setInterpolationWorldTransform(tr);
    if (c.inWorld) world.updateSingleAabb(c.object.get());
  }
}

namespace {
int Depth(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}
}  // namespace

void PhysicsWorld::Impl::WriteBack() {
  // Parents first: writing a parent body moves the transforms of the bodies under it.
  // The order is kept while no body comes or goes and no body changes parent.
  auto& order = writeOrder;
  bool stale = writeOrderEpoch != ownerEpoch || order.size() != bodies.size();
  for (size_t i = 0; !stale && i < order.size(); ++i)
    stale = order[i].second->seenHierarchyVersion != order[i].second->body->transform()->hierarchyVersion();
  if (stale) {
    order.clear();
    for (auto& bp : bodies) {
      bp->seenHierarchyVersion = bp->body->transform()->hierarchyVersion();
      order.emplace_back(Depth(bp->body->transform()), bp.get());
    }
    // In place, ties in the bodies' order (their addresses do not follow it: use positions).
    std::vector<std::pair<int, BodyData*>>& o = order;
    for (size_t i = 0; i < o.size(); ++i) o[i].first = o[i].first * (1 << 20) + static_cast<int>(i);
    std::sort(o.begin(), o.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& e : o) e.first >>= 20;
    writeOrderEpoch = ownerEpoch;
  }
  for (auto& [depth, bp] : order) {
    BodyData& b = *bp;
    Transform* t = b.body->transform();
    if (b.Kinematic()) {
      if (b.hasMovePos) t->SetPosition(b.movePos);
      if (b.hasMoveRot) t->SetRotation(b.moveRot);
      b.hasMovePos = b.hasMoveRot = false;
      continue;
    }
    // A sleeping body is written only when a parent body carried its transform away.
    bool carried = depth > 0 && (!(t->position() == b.syncedPos) || !(t->rotation() == b.syncedRot));
    if (!b.rb->isActive() && !carried) continue;
    const btTransform& tr = b.rb->getWorldTransform();
    t->SetPositionAndRotation(FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
  }
  // Read back: the transform's own arithmetic is what the next sync compares against.
  for (auto& [depth, bp] : order) {
    Transform* t = bp->body->transform();
    bp->syncedPos = t->position();
    bp->syncedRot = t->rotation();
    bp->seenWorldVersion = t->worldVersion();
  }
}

// [SECTION] shapes

std::unique_ptr<btCollisionShape> physics_detail::MakeShape(const Collider& c, Vector3 scale) {
  Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  const float tiny = 1e-4f;
  if (c.shape() == ColliderShape::Box) {
    Vector3 h = Vector3::Scale(static_cast<const BoxCollider&>(c).size, s) * 0.5f;
    btVector3 half(std::max(std::fabs(h.x), tiny), std::max(std::fabs(h.y), tiny), std::max(std::fabs(h.z), tiny));
    auto shape = std::make_unique<btBoxShape>(half);
    // Bullet keeps the margin inside the box; keep it small against thin boxes.
    shape->setMargin(std::min<float>({0.04f, half.x(), half.y(), half.z()}));
    return shape;
  }
  if (c.shape() == ColliderShape::Sphere)
    return std::make_unique<btSphereShape>(
        std::max(static_cast<const SphereCollider&>(c).radius * std::max({s.x, s.y, s.z}), tiny));
  auto* cap = c.shape() == ColliderShape::Capsule ? static_cast<const CapsuleCollider*>(&c) : nullptr;
  int dir = cap ? std::clamp(cap->direction, 0, 2) : 1;
  float axisScale = s[dir];
  float radialScale = std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
  float r = std::max((cap ? cap->radius : 0.5f) * radialScale, tiny);
  float h = std::max((cap ? cap->height : 2.0f) * axisScale - 2 * r, 0.0f);
  if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, h);
  if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
  return std::make_unique<btCapsuleShape>(r, h);
}

void physics_detail::ShapeWorldPose(const Collider& c, Vector3& pos, Quaternion& rot) {
  const Transform* t = c.transform();
  pos = t->TransformPoint(c.center);
  rot = t->rotation();
}

}  // namespace stomp
