// Contacts of a step: which collider pairs touch, compared with the previous step, delivered
// as enter / stay / exit to the components of both sides that listen for contacts. The
// records, their points and the delivery scratch live in the world and keep their capacity,
// so a warm step allocates nothing here.
#include <algorithm>

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/Engine.h"

namespace stomp {

using namespace physics_detail;

namespace {

// Solid shapes closer than this count as touching (resting contacts hover around zero).
constexpr float kTouchDistance = 0.01f;

enum class Phase { Enter, Stay, Exit };

// Dynamic bodies as they came into the contact; kinematic ones as they moved in the step.
Vector3 VelocityOf(Rigidbody* rb) {
  if (!rb) return {};
  if (rb->data() && !rb->data()->Kinematic()) return rb->data()->preStepVelocity;
  if (rb->OnPath()) return {};
  return rb->velocity();
}

void CallTrigger(Phase phase, Component& c, Collider* other) {
  switch (phase) {
    case Phase::Enter:
      c.OnTriggerEnter(other);
      break;
    case Phase::Stay:
      c.OnTriggerStay(other);
      break;
    case Phase::Exit:
      c.OnTriggerExit(other);
      break;
  }
}

void CallCollision(Phase phase, Component& c, const Collision& col) {
  switch (phase) {
    case Phase::Enter:
      c.OnCollisionEnter(col);
      break;
    case Phase::Stay:
      c.OnCollisionStay(col);
      break;
    case Phase::Exit:
      c.OnCollisionExit(col);
      break;
  }
}

bool HasListener(const GameObject* g) {
  if (g)
    for (const auto& c : g->components())
      if (c->hookMask() & Hook::Contact) return true;
  return false;
}

// Whether anyone hears the pair: a listening component on either side, or a body on its path
// that the touch of another body takes off it.
bool Heard(const ColliderData& a, const ColliderData& b, bool trigger) {
  for (const ColliderData* c : {&a, &b}) {
    if (HasListener(c->collider->gameObject())) return true;
    if (c->owner && c->owner->body->gameObject() != c->collider->gameObject() &&
        HasListener(c->owner->body->gameObject()))
      return true;
  }
  if (trigger || !a.owner || !b.owner || a.owner == b.owner) return false;
  return a.owner->body->kinematicOnPath || b.owner->body->kinematicOnPath;
}

}  // namespace

void PhysicsWorld::Impl::GatherContacts() {
  gathered.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const ColliderData* heard0 = nullptr;  // the last pair asked about, and the answer
    const ColliderData* heard1 = nullptr;
    bool heard = false;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      ColliderData* c0 = ColliderOf(o0, cp.m_index0);
      ColliderData* c1 = ColliderOf(o1, cp.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->key.trigger || c1->key.trigger;
      if (c0 != heard0 || c1 != heard1) {
        heard0 = c0, heard1 = c1;
        heard = Heard(*c0, *c1, trigger);
      }
      if (!heard) continue;
      if (cp.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      if (!LayersCollide(c0->key.layer, c1->key.layer)) continue;
      bool zeroFirst = c0->id < c1->id;
      ColliderData* a = zeroFirst ? c0 : c1;
      ColliderData* b = zeroFirst ? c1 : c0;
      ContactPoint p;
      // Bullet's normal points from body 1 towards body 0.
      p.point = FromBt(zeroFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
      p.normal = FromBt(zeroFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
      p.separation = cp.getDistance();
      gathered.push_back({{a->id, b->id}, a, b, trigger, static_cast<uint32_t>(gathered.size()), p});
    }
  }
  // Grouped by pair; within a pair the points stay in the order Bullet gave them (an
  // in-place sort with the gathering order as the last key: no merge buffer).
  std::sort(gathered.begin(), gathered.end(),
            [](const PointEntry& x, const PointEntry& y) { return x.key != y.key ? x.key < y.key : x.seq < y.seq; });
  nextContacts.clear();
  nextPoints.clear();
  for (const PointEntry& e : gathered) {
    if (nextContacts.empty() || nextContacts.back().key != e.key) {
      ContactRecord& rec = nextContacts.emplace_back();
      rec.key = e.key;
      rec.a = e.a->collider;
      rec.b = e.b->collider;
      rec.bodyA = e.a->owner ? e.a->owner->body : nullptr;
      rec.bodyB = e.b->owner ? e.b->owner->body : nullptr;
      rec.trigger = e.trigger;
      rec.firstPoint = static_cast<uint32_t>(nextPoints.size());
    }
    nextPoints.push_back(e.point);
    ++nextContacts.back().pointCount;
  }
}

void PhysicsWorld::Impl::Dispatch() {
  // The delivered lists become the previous step's before any handler runs, as before:
  // a handler that asks the world sees this step's contacts.
  std::swap(contacts, nextContacts);
  std::swap(points, nextPoints);
  const std::vector<ContactRecord>& prev = nextContacts;

  // The components that hear a collider's contacts: those of its own object and of its
  // body's object that override a contact hook, as they are when the event is delivered.
  auto deliver = [&](Phase phase, const ContactRecord& rec, bool withPoints) {
    if (!rec.a || !rec.b) return;
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? rec.a.get() : rec.b.get();
      Collider* other = side == 0 ? rec.b.get() : rec.a.get();
      if (!self || !other) return;
      Rigidbody* selfBody = (side == 0 ? rec.bodyA : rec.bodyB).get();
      Rigidbody* otherBody = (side == 0 ? rec.bodyB : rec.bodyA).get();
      GameObject* objects[2] = {self->gameObject(), selfBody ? selfBody->gameObject() : nullptr};
      if (objects[1] == objects[0]) objects[1] = nullptr;
      // Most colliders have no one listening: nothing to build for them.
      bool anyone = false;
      for (GameObject* g : objects)
        if (g)
          for (const auto& c : g->components()) anyone |= (c->hookMask() & Hook::Contact) != 0;
      if (!anyone) continue;
      Collision& col = collision;
      if (!rec.trigger) {
        col.collider = other;
        col.rigidbody = otherBody;
        col.gameObject = other->gameObject();
        col.transform = other->transform();
        col.contacts.clear();
        if (withPoints) {
          const ContactPoint* first = points.data() + rec.firstPoint;
          for (uint32_t i = 0; i < rec.pointCount; ++i) {
            ContactPoint p = first[i];
            if (side == 1) {
              // The same points seen from the other side: on A's surface, normal towards B.
              p.point = p.point + p.normal * p.separation;
              p.normal = -p.normal;
            }
            p.thisCollider = self, p.otherCollider = other;
            col.contacts.push_back(p);
          }
        }
        col.relativeVelocity = VelocityOf(otherBody) - VelocityOf(selfBody);
      }
      const Ref<Collider>& otherRef = side == 0 ? rec.b : rec.a;
      for (GameObject* g : objects) {
        if (!g || !g->activeInHierarchy()) continue;
        // Listed first, then called: a handler that adds or removes components does not
        // disturb this delivery. Like the engines designers know: disabled components hear
        // contacts too.
        listeners.clear();
        for (const auto& c : g->components())
          if (c->hookMask() & Hook::Contact) listeners.emplace_back(c.get());
        for (const Ref<Component>& r : listeners) {
          Component* c = r.get();
          if (!c || !otherRef) continue;
          if (rec.trigger)
            CallTrigger(phase, *c, other);
          else
            CallCollision(phase, *c, col);
        }
      }
    }
  };

  // Both lists are ordered by collider ids: one merged pass gives a scene-determined order.
  // Handlers may destroy objects but cannot change the lists: the world is not stepped or
  // synced from inside a handler's contact delivery.
  size_t pi = 0, ci = 0;
  const size_t pn = prev.size(), cn = contacts.size();
  while (pi < pn || ci < cn) {
    if (ci == cn || (pi < pn && prev[pi].key < contacts[ci].key)) {
      deliver(Phase::Exit, prev[pi], false);
      ++pi;
    } else if (pi == pn || contacts[ci].key < prev[pi].key) {
      deliver(Phase::Enter, contacts[ci], true);
      ++ci;
    } else if (prev[pi].trigger != contacts[ci].trigger) {
      // A collider switched between trigger and solid: the old kind of contact ends.
      deliver(Phase::Exit, prev[pi], false);
      deliver(Phase::Enter, contacts[ci], true);
      ++pi, ++ci;
    } else {
      deliver(Phase::Stay, contacts[ci], true);
      ++pi, ++ci;
    }
  }
}

}  // namespace stomp
