/*
 * Supplies the shared enrolment, rigid body and default throw. Start must run before Fly can push,
 * since it fetches the body; isFly stays set until other code clears it.
 */
#include "game/actors/Things.h"

#include "game/actors/Street.h"
#include "game/actors/StreetActors.h"
#include "game/flow/GameManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Things);

void Things::Reflect(TypeBuilder<Things>& r) {
  r.State("isFly", &Things::isFly);
  r.State("rig", &Things::rig);
  r.Op("Fly", &Things::Fly);
}

void Things::Awake() { gameObject()->engine().GetModule<StreetActors>().Enrol(this); }

void Things::Start() { rig = GetComponent<Rigidbody>(); }

void Things::Fly() {
  GameManager* gm = Level();
  if (!gm || !gm->currentPoint) return;
  Vector3 f = gm->currentPoint->position();
  Vector3 p = transform()->position();
  if (!(HorizontalDistance(f, p) < kPushRange)) return;
  Vector3 away = Vector3{p.x - f.x, 0, p.z - f.z}.Normalized();
  if (rig) rig->AddForce(away * kPushSpeed, ForceMode::VelocityChange);
  // Set even without a rigid body, so the enemy states still react to the footfall.
  isFly = true;
}

}  // namespace stomp
