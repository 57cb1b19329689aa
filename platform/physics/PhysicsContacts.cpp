// Contacts of a step: which collider pairs touch, compared with the previous step, delivered
// as enter / stay / exit to the components of both sides.
#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/Engine.h"

namespace stomp {

using namespace physics_detail;

namespace {

// Solid shapes closer than this count as touching (resting contacts hover around zero).
constexpr float kTouchDistance = 0.01f;

enum class Phase { Enter, Stay, Exit };

struct Event {
  Phase phase;
  ContactRecord rec;
};

// The objects whose components hear about a collider's contacts: its own, and its body's.
// Walked over the component lists as they stood, without copies.
template <class Fn>
void ForEachReceiver(Collider& self, Fn&& fn) {
  Ref<GameObject> receivers[2] = {Ref<GameObject>(self.gameObject()), nullptr};
  if (Rigidbody* rb = self.attachedRigidbody())
    if (rb->gameObject() != self.gameObject()) receivers[1] = rb->gameObject();
  for (auto& obj : receivers) {
    GameObject* g = obj.get();
    if (!g || !g->activeInHierarchy()) continue;
    // Like the engines designers know: disabled components hear contacts too.
    g->ForEachComponent(fn);
  }
}

void SendTrigger(Phase phase, Collider& self, Collider& other) {
  Ref<Collider> otherRef(&other);
  ForEachReceiver(self, [&](Component& c) {
    if (!otherRef) return;
    switch (phase) {
      case Phase::Enter:
        c.OnTriggerEnter(&other);
        break;
      case Phase::Stay:
        c.OnTriggerStay(&other);
        break;
      case Phase::Exit:
        c.OnTriggerExit(&other);
        break;
    }
  });
}

// Dynamic bodies as they came into the contact; kinematic ones as they moved in the step.
Vector3 VelocityOf(Collider& c) {
  Rigidbody* rb = c.attachedRigidbody();
  if (!rb) return {};
  if (rb->data() && !rb->isKinematic) return rb->data()->preStepVelocity;
  return rb->velocity();
}

Collision MakeCollision(Collider& self, Collider& other, const std::vector<ContactPoint>& points) {
  Collision col;
  col.collider = &other;
  col.rigidbody = other.attachedRigidbody();
  col.gameObject = other.gameObject();
  col.transform = other.transform();
  col.contacts = points;
  for (auto& p : col.contacts) p.thisCollider = &self, p.otherCollider = &other;
  col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
  return col;
}

void SendCollision(Phase phase, Collider& self, Collider& other, const std::vector<ContactPoint>& points) {
  Collision col = MakeCollision(self, other, points);
  Ref<Collider> otherRef(&other);
  ForEachReceiver(self, [&](Component& c) {
    if (!otherRef) return;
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
  });
}

// The same points seen from the other side: on A's surface, normal towards B.
std::vector<ContactPoint> Mirror(const std::vector<ContactPoint>& pts) {
  std::vector<ContactPoint> out = pts;
  for (auto& p : out) {
    p.point = p.point + p.normal * p.separation;
    p.normal = -p.normal;
  }
  return out;
}

void Deliver(const Event& e) {
  Collider* a = e.rec.a.get();
  Collider* b = e.rec.b.get();
  if (!a || !b) return;
  if (e.rec.trigger) {
    SendTrigger(e.phase, *a, *b);
    if (e.rec.a && e.rec.b) SendTrigger(e.phase, *b, *a);
    return;
  }
  SendCollision(e.phase, *a, *b, e.rec.pointsOnA);
  if (e.rec.a && e.rec.b) SendCollision(e.phase, *b, *a, Mirror(e.rec.pointsOnA));
}

}  // namespace

std::map<PairKey, ContactRecord> PhysicsWorld::Impl::GatherContacts() {
  std::map<PairKey, ContactRecord> now;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      ColliderData* c0 = ColliderOf(o0, cp.m_index0);
      ColliderData* c1 = ColliderOf(o1, cp.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->key.trigger || c1->key.trigger;
      if (cp.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
      if (!LayersCollide(c0->key.layer, c1->key.layer)) continue;
      bool zeroFirst = c0->id < c1->id;
      ColliderData* a = zeroFirst ? c0 : c1;
      ColliderData* b = zeroFirst ? c1 : c0;
      ContactRecord& rec = now[{a->id, b->id}];
      if (!rec.a) {
        rec.a = a->collider;
        rec.b = b->collider;
        rec.trigger = trigger;
      }
      ContactPoint p;
      // Bullet's normal points from body 1 towards body 0.
      p.point = FromBt(zeroFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
      p.normal = FromBt(zeroFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
      p.separation = cp.getDistance();
      rec.pointsOnA.push_back(p);
    }
  }
  return now;
}

void PhysicsWorld::Impl::Dispatch(std::map<PairKey, ContactRecord>& now) {
  std::vector<Event> events;
  auto prev = contacts.begin();
  auto cur = now.begin();
  // Both maps are ordered by collider ids: one merged pass gives a scene-determined order.
  while (prev != contacts.end() || cur != now.end()) {
    if (cur == now.end() || (prev != contacts.end() && prev->first < cur->first)) {
      ContactRecord r = prev->second;
      r.pointsOnA.clear();
      events.push_back({Phase::Exit, std::move(r)});
      ++prev;
    } else if (prev == contacts.end() || cur->first < prev->first) {
      events.push_back({Phase::Enter, cur->second});
      ++cur;
    } else if (prev->second.trigger != cur->second.trigger) {
      // A collider switched between trigger and solid: the old kind of contact ends.
      ContactRecord r = prev->second;
      r.pointsOnA.clear();
      events.push_back({Phase::Exit, std::move(r)});
      events.push_back({Phase::Enter, cur->second});
      ++prev, ++cur;
    } else {
      events.push_back({Phase::Stay, cur->second});
      ++prev, ++cur;
    }
  }
  contacts = std::move(now);
  for (const Event& e : events) Deliver(e);
}

}  // namespace stomp
