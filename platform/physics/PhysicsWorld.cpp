/*
 * Steps the Bullet world by the engine's fixed delta and keeps the records that tie scene bodies
 * and colliders to Bullet objects. Adding or removing a component mostly updates records and marks
 * them stale; shapes and compounds are then built by the next Sync, which starts each step and
 * scene sync. Bullet objects carry a kind tag and a pointer to their record, which lets the pair
 * filter and ColliderOf get back to bodies, layers and triggers.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/Engine.h"

namespace stomp {

using namespace physics_detail;

// [SECTION] module

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineModule(engine), impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

// The order matters: ClearPaths may turn bodies dynamic for this step, so it follows Sync and
// precedes the solver. WriteBack comes before UpdatePaths, which takes a body's path height from
// its transform.
void PhysicsWorld::FixedStep(float fixedDt) {
  Impl& w = *impl_;
  w.Sync();
  w.ClearPaths();
  // Read after ClearPaths, since a body taken off its path there has its velocity zeroed.
  for (auto& b : w.bodies) b->preStepVelocity = FromBt(b->rb->getLinearVelocity());
  // One internal step of exactly the engine's fixed delta: the engine owns the clock.
  w.world.stepSimulation(fixedDt, 0, fixedDt);
  ++w.steps;
  w.WriteBack();
  w.GatherContacts();
  w.UpdatePaths();
  w.Dispatch();
}

void PhysicsWorld::SyncScene() {
  impl_->Sync();
  impl_->world.updateAabbs();
}

long long PhysicsWorld::stepCount() const { return impl_->steps; }

// The body starts with an empty shape and its record dirty, so the next Sync gives it the real
// one. The mass of 1 is replaced at once by ApplyProps, as the record's applied values start at
// -1.
void PhysicsWorld::Add(Rigidbody* body) {
  if (body->data()) return;
  auto d = std::make_unique<BodyData>();
  d->body = body;
  d->id = body->GetInstanceID();
  d->empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, d->empty.get());
  d->rb = std::make_unique<btRigidBody>(info);
  d->rb->setUserIndex(kBodyObject);
  d->rb->setUserPointer(d.get());
  Transform* t = body->transform();
  d->syncedPos = t->position();
  d->syncedRot = t->rotation();
  btTransform tr(ToBt(d->syncedRot), ToBt(d->syncedPos));
  d->rb->setWorldTransform(tr);
  d->rb->setInterpolationWorldTransform(tr);
  body->SetData(d.get());
  // Makes every collider look for its owner again at the next Sync, as this body may now be the
  // nearest one above it.
  ++impl_->ownerEpoch;
  impl_->ApplyProps(*d);
  impl_->AddBodyToWorld(*d);
  impl_->bodies.push_back(std::move(d));
}

void PhysicsWorld::Remove(Rigidbody* body) {
  BodyData* d = body->data();
  if (!d) return;
  Impl& w = *impl_;
  w.RemoveBodyFromWorld(*d);
  for (auto& c : w.colliders)
    if (c->owner == d) {
      // Cleared before the record is freed below; being unbuilt, the collider gets a new owner or
      // an object of its own at the next Sync.
      c->owner = nullptr;
      c->built = false;
    }
  body->SetData(nullptr);
  // Also marks writeOrder stale, so WriteBack rebuilds it before following a pointer to the freed
  // record.
  ++w.ownerEpoch;
  std::erase_if(w.bodies, [d](const std::unique_ptr<BodyData>& p) { return p.get() == d; });
}

void PhysicsWorld::Refresh(Rigidbody* body) {
  if (BodyData* d = body->data()) impl_->ApplyProps(*d);
}

void PhysicsWorld::Add(Collider* collider) {
  if (impl_->Find(collider)) return;
  auto d = std::make_unique<ColliderData>();
  d->collider = collider;
  d->id = collider->GetInstanceID();
  impl_->colliderIndex[collider] = d.get();
  impl_->colliders.push_back(std::move(d));
}

void PhysicsWorld::Remove(Collider* collider) {
  Impl& w = *impl_;
  ColliderData* d = w.Find(collider);
  if (!d) return;
  w.RemoveOwnObject(*d);
  if (d->owner) {
    BodyData& b = *d->owner;
    b.dirty = true;
    if (b.direct && b.rb->getCollisionShape() == d->shape.get()) {
      // The body used this collider's shape itself: it must not keep pointing at it.
      w.RemoveBodyFromWorld(b);
      // The body stays out of the world here; its dirty flag makes the next Sync rebuild it and
      // add it back.
      b.rb->setCollisionShape(b.empty.get());
      b.direct = false;
    }
  }
  // Nulled rather than erased, to keep the other child indices valid until the rebuild: removing B
  // from {A, B, C} leaves C at index 2.
  if (d->owner) std::replace(d->owner->solids.begin(), d->owner->solids.end(), d, static_cast<ColliderData*>(nullptr));
  w.colliderIndex.erase(collider);
  std::erase_if(w.colliders, [d](const std::unique_ptr<ColliderData>& p) { return p.get() == d; });
}

// [SECTION] world set-up

PhysicsWorld::Impl::Impl(PhysicsWorld& owner) : engine(owner.engine()) {
  filter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Same inputs, same results: no randomised solver order, no warm-start surprises.
  world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // appliedGravity starts at y = 1e9, so an ordinary gravity differs from it and is passed to
  // Bullet here.
  SyncSettings();
}

// Members are destroyed in reverse order, so the records would be freed while the world still
// pointed at their objects; they are taken out first.
PhysicsWorld::Impl::~Impl() {
  for (auto& c : colliders) RemoveOwnObject(*c);
  for (auto& b : bodies) {
    RemoveBodyFromWorld(*b);
    if (b->body) b->body->SetData(nullptr);
  }
}

ColliderData* PhysicsWorld::Impl::Find(const Collider* c) const {
  auto it = colliderIndex.find(c);
  return it == colliderIndex.end() ? nullptr : it->second;
}

ColliderData* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
  if (o->getUserIndex() == kColliderObject) return static_cast<ColliderData*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<BodyData*>(o->getUserPointer());
  // A direct shape has no compound children, so the child index is ignored.
  if (b->direct) return b->solids.empty() ? nullptr : b->solids[0];
  if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
  return b->solids[static_cast<size_t>(childIndex)];
}

namespace {
// What the pair filter needs to know of one Bullet object.
struct Side {
  const BodyData* body = nullptr;  // the body it belongs to (itself for a body object)
  bool trigger = false;
  bool dynamic = false;
  bool onPath = false;
  int layer = 0;
};

Side SideOf(const btCollisionObject* o) {
  Side s;
  if (o->getUserIndex() == kBodyObject) {
    s.body = static_cast<const BodyData*>(o->getUserPointer());
    s.dynamic = !s.body->Kinematic();
    s.onPath = s.body->onPath;
    s.layer = s.body->body->gameObject()->layer;
  } else if (o->getUserIndex() == kColliderObject) {
    auto* c = static_cast<const ColliderData*>(o->getUserPointer());
    s.body = c->owner;
    s.trigger = c->key.trigger;
    s.layer = c->key.layer;
  }
  return s;
}
}  // namespace

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* pa, btBroadphaseProxy* pb) const {
  Side a = SideOf(static_cast<const btCollisionObject*>(pa->m_clientObject));
  Side b = SideOf(static_cast<const btCollisionObject*>(pb->m_clientObject));
  // Two ownerless colliders both have a null body, which must not count as the same one.
  if (a.body && a.body == b.body) return false;  // parts of one body
  if (!impl->LayersCollide(a.layer, b.layer)) return false;
  // Triggers need a body on one side; solid contacts need a simulated body on one side, or
  // a body on its path against another body (the touch that ends the path).
  if (a.trigger || b.trigger) return a.body || b.body;
  // A body resting on its path over ownerless ground makes no solid pair, while two bodies on
  // their paths do.
  return a.dynamic || b.dynamic || (a.onPath && b.body) || (b.onPath && a.body);
}

void PhysicsWorld::Impl::SyncSettings() {
  const auto& st = engine.settings;
  if (!(st.gravity == appliedGravity)) {
    appliedGravity = st.gravity;
    world.setGravity(ToBt(st.gravity));
    for (auto& b : bodies) b->gravity = -1;  // re-apply per-body gravity
  }
  if (st.ignoredLayerPairs != appliedIgnored) {
    appliedIgnored = st.ignoredLayerPairs;
    std::fill(std::begin(ignoreMask), std::end(ignoreMask), 0u);
    for (auto [a, b] : appliedIgnored) {
      // Layers outside 0 to 31 have no mask entry or bit, so such a pair is skipped.
      if (a < 0 || a > 31 || b < 0 || b > 31) continue;
      // Set both ways so the argument order of LayersCollide is irrelevant: pair (3, 5) sets bit 5
      // in mask 3 and bit 3 in mask 5.
      ignoreMask[a] |= 1u << b;
      ignoreMask[b] |= 1u << a;
    }
    ReAddAll();  // the pair filter only runs when a pair is first found
  }
}

// [SECTION] adding and removing Bullet objects

void PhysicsWorld::Impl::AddBodyToWorld(BodyData& b) {
  if (b.inWorld) return;
  // Bodies and own objects share group 1 and a full mask; Filter is what tells them apart.
  world.addRigidBody(b.rb.get(), 1, -1);
  b.inWorld = true;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyData& b) {
  if (!b.inWorld) return;
  world.removeRigidBody(b.rb.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::AddOwnObject(ColliderData& c) {
  if (c.inWorld || !c.object) return;
  world.addCollisionObject(c.object.get(), 1, -1);
  c.inWorld = true;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderData& c) {
  if (!c.inWorld) return;
  world.removeCollisionObject(c.object.get());
  c.inWorld = false;
}

// Removing an object drops its pairs, and adding it back finds them anew through the filter.
// Objects out of the world stay out.
void PhysicsWorld::Impl::ReAddAll() {
  for (auto& b : bodies)
    if (b->inWorld) {
      RemoveBodyFromWorld(*b);
      AddBodyToWorld(*b);
    }
  for (auto& c : colliders)
    if (c->inWorld) {
      RemoveOwnObject(*c);
      AddOwnObject(*c);
    }
}

}  // namespace stomp
