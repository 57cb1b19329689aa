/*
 * Finds the colliders inside a sphere, pushes the body behind each one away from the sphere's
 * centre, then fires the object's impulse source. Start does this only when explodeOnStart is set;
 * the Explode operation does it on request and can be repeated, since nothing is remembered
 * between calls.
 */
#include "game/effects/FXExplosion.h"

#include "kit/util/VectorUtils.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"
#include "platform/vcam/ImpulseSource.h"

namespace stomp {

STOMP_REGISTER(FXExplosion);

void FXExplosion::Reflect(TypeBuilder<FXExplosion>& r) {
  r.Field("layerMask", &FXExplosion::layerMask);
  r.Field("explodeOnStart", &FXExplosion::explodeOnStart);
  r.Field("offset", &FXExplosion::offset);
  r.Field("radius", &FXExplosion::radius);
  r.Field("forceRange", &FXExplosion::forceRange);
  r.Field("upward", &FXExplosion::upward);
  r.Op("Explode", &FXExplosion::Explode);
}

void FXExplosion::Start() {
  if (explodeOnStart) Explode();
}

void FXExplosion::Explode() {
  // The offset goes through the object's transform, so the centre follows the object as it moves
  // and turns.
  Vector3 centre = transform()->TransformPoint(offset);
  // A body with several colliders in the sphere is pushed once per collider,
  // each time with its own strength.
  for (Collider* c : Physics::OverlapSphere(centre, radius, layerMask)) {
    Rigidbody* body = c->attachedRigidbody();
    // A collider without a body has nothing to push.
    if (!body) continue;
    body->AddExplosionForce(VectorUtils::Random(forceRange), centre, radius, upward, ForceMode::Force);
  }
  if (auto* impulse = GetComponent<ImpulseSource>()) impulse->GenerateImpulse();
}

}  // namespace stomp
