// Bodies kinematic on their paths (Rigidbody.h): when they take their paths and when they
// leave them.
#include <utility>

#include "platform/physics/PhysicsImpl.h"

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

}  // namespace stomp
