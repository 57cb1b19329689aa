// Bodies kinematic on their paths (Rigidbody.h): when they take their paths and when they
// leave them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace stomp {

using namespace physics_detail;

namespace {
// Slower than this (m/s, rad/s) after a step counts as at rest; so many steps in a row at
// rest put a body on its path.
constexpr float kRestSpeed = 0.05f;
constexpr int kRestSteps = 10;  // a fifth of a second: the solver has pushed it out of the ground
}  // namespace

void PhysicsWorld::Impl::UpdatePaths() {
  for (const ContactRecord& rec : nextContacts) {
    if (rec.trigger) continue;
    Rigidbody* a = rec.bodyA.get();
    Rigidbody* b = rec.bodyB.get();
    if (!a || !b || a == b) continue;
    if (a->data()) a->data()->touched = true;
    if (b->data()) b->data()->touched = true;
  }
  for (auto& bp : bodies) {
    BodyData& b = *bp;
    const Rigidbody& r = *b.body;
    const bool touched = std::exchange(b.touched, false);
    if (!r.kinematicOnPath || r.isKinematic) {
      b.onPath = false;
      continue;
    }
    // A touch of another body ends the path (the change is applied at the next sync,
    // before the next step) and keeps the body off it while the touch lasts.
    if (touched) {
      b.onPath = false;
      b.restingSteps = 0;
      continue;
    }
    if (b.onPath) continue;
    const bool resting = b.rb->getLinearVelocity().length2() < kRestSpeed * kRestSpeed &&
                         b.rb->getAngularVelocity().length2() < kRestSpeed * kRestSpeed;
    b.restingSteps = resting ? b.restingSteps + 1 : 0;
    if (b.restingSteps < kRestSteps) continue;
    b.onPath = true;
    b.pathHeight = b.body->transform()->position().y;
  }
}

namespace {
// A float's bits as an unsigned number that orders as the float does (a zero's sign aside:
// the caller adds +0 first, which makes -0 into +0).
uint32_t OrderedBits(float f) {
  uint32_t u;  // std::bit_cast is missing from the browser build's library
  std::memcpy(&u, &f, sizeof u);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}
}  // namespace

void PhysicsWorld::Impl::ClearPaths() {
  pathBoxes.clear();
  bool any = false;
  for (auto& bp : bodies) {
    BodyData& b = *bp;
    if (!b.inWorld) continue;
    const Rigidbody& r = *b.body;
    const float clearance = r.kinematicOnPath && !r.isKinematic ? std::max(r.pathClearance, 0.0f) : 0.0f;
    any |= clearance > 0;
    Box& box = pathBoxes.emplace_back(Box{{}, {}, &b, clearance});
    b.rb->getAabb(box.lo, box.hi);
  }
  boxes.clear();
  if (!any) return;
  // Sorted by the low x, ties in body order (a stable sort, as one key per box: the low x,
  // then the index), then swept: a pair is near when the grown boxes overlap.
  boxOrder.clear();
  for (size_t i = 0; i < pathBoxes.size(); ++i)
    boxOrder.push_back(uint64_t{OrderedBits(pathBoxes[i].lo.x() + 0.0f)} << 32 | i);
  std::sort(boxOrder.begin(), boxOrder.end());
  for (uint64_t k : boxOrder) boxes.push_back(pathBoxes[k & 0xffffffffu]);
  auto nearOne = [&](Box& a, Box& b) {
    const float g = std::max(a.clearance, b.clearance);
    for (int k = 0; k < 3; ++k)
      if (a.lo[k] - g > b.hi[k] || b.lo[k] - g > a.hi[k]) return;
    if (!LayersCollide(a.body->body->gameObject()->layer, b.body->body->gameObject()->layer)) return;
    for (Box* s : {&a, &b}) {
      if (s->clearance <= 0) continue;
      BodyData& d = *s->body;
      d.restingSteps = 0;
      if (!d.onPath) continue;
      d.onPath = false;
      ApplyProps(d);
    }
  };
  float maxClearance = 0;
  for (const Box& b : boxes) maxClearance = std::max(maxClearance, b.clearance);
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size() && boxes[j].lo.x() - maxClearance <= boxes[i].hi.x(); ++j)
      if (boxes[i].clearance > 0 || boxes[j].clearance > 0) nearOne(boxes[i], boxes[j]);
}

}  // namespace stomp
