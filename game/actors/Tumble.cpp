/*
 * Plays a short hop, tip and turn on a child transform without moving the actor's own. Start
 * records the child's rest pose, Thrown sets the clock to zero and fires the opening effects, and
 * LateUpdate advances the clock, poses the child and calls Land at the end. A negative t_ means
 * idle, and then the body is not touched.
 */
#include "game/actors/Tumble.h"

#include <algorithm>
#include <cmath>

#include "game/flow/FeelRecord.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/vcam/ImpulseSource.h"

namespace stomp {

STOMP_REGISTER(Tumble);
void Tumble::Reflect(TypeBuilder<Tumble>& r) {
  r.Field("body", &Tumble::body);
  r.Field("hop", &Tumble::hop);
  r.Field("tilt", &Tumble::tilt);
  r.Field("spin", &Tumble::spin);
  r.Field("time", &Tumble::time);
  r.Field("cue", &Tumble::cue);
  r.Field("startSound", &Tumble::startSound);
  r.Field("landSound", &Tumble::landSound);
  r.Field("trailFx", &Tumble::trailFx);
  r.Field("landFx", &Tumble::landFx);
  r.Field("fxLife", &Tumble::fxLife);
  r.State("t", &Tumble::t_);
}

void Tumble::Start() {
  if (!body) return;
  restPosition_ = body->localPosition();
  restRotation_ = body->localRotation();
}

void Tumble::Thrown(Vector3 away) {
  away.y = 0;
  // A push that is vertical or nearly zero has no direction left to normalize, so it falls back to
  // Vector3::Right().
  away_ = away.SqrMagnitude() > 1e-6f ? away.Normalized() : Vector3::Right();
  const bool again = t_ >= 0;
  t_ = 0;
  const Vector3 at = transform()->position();
  feel::Note(cue, {{"object", gameObject()->name}});
  if (again) return;  // a second push mid-air starts the tumble over, once felt
  if (!feel::ReducedMotion())
    if (ImpulseSource* s = GetComponent<ImpulseSource>()) {
      s->GenerateImpulse();
      feel::Note("impulse", {{"object", gameObject()->name}, {"amplitude", s->amplitude}, {"duration", s->duration}});
    }
  if (!startSound.empty()) feel::Sound(startSound, at);
  if (trailFx) {
    const Quaternion along = Quaternion::LookRotation(away_);
    if (GameObject* trail = Instantiate(trailFx, Vector3{at.x, 0, at.z}, along)) {
      Destroy(trail, fxLife);
      feel::Note("particles", {{"object", trail->name}});
    }
  }
}

void Tumble::LateUpdate() {
  if (t_ < 0) return;
  t_ += Time::deltaTime();
  // A time of zero or less gives 1 at once, so the tumble lands on its first LateUpdate.
  const float u = time > 0 ? std::clamp(t_ / time, 0.0f, 1.0f) : 1.0f;
  Pose(u);
  if (u >= 1) {
    t_ = -1;
    Land();
  }
}

// The body's pose at share `u` of the tumble: up and back down, tipped away from the foot
// and back, a turn that ends where it began (a whole turn looks the same as none).
void Tumble::Pose(float u) {
  if (!body) return;
  const float arc = std::sin(Mathf::PI * u);
  const float ease = u * u * (3 - 2 * u);
  // The axes are worked out in world space and brought into this object's frame, since the body's
  // pose is set as a local one.
  const Quaternion toLocal = transform()->rotation().Inverse();
  const Vector3 up = toLocal * Vector3::Up();
  const Vector3 tipAxis = toLocal * Vector3::Cross(Vector3::Up(), away_);
  const Quaternion turn = Quaternion::AngleAxis(tilt * arc, tipAxis) * Quaternion::AngleAxis(spin * ease, up);
  // Peaks at hop halfway: with 0.8, u = 0.25 gives 0.6 and u = 0.5 gives 0.8.
  body->SetLocalPosition(restPosition_ + up * (hop * 4 * u * (1 - u)));
  // Setting the stored rotation at the end keeps rounding, or a spin that is not a whole turn,
  // from leaving the body askew.
  body->SetLocalRotation(u >= 1 ? restRotation_ : turn * restRotation_);
}

void Tumble::Land() {
  const Vector3 at = transform()->position();
  if (!landSound.empty()) feel::Sound(landSound, at);
  if (landFx)
    if (GameObject* dust = Instantiate(landFx, Vector3{at.x, 0.05f, at.z}, Quaternion::Identity())) {
      Destroy(dust, fxLife);
      feel::Note("particles", {{"object", dust->name}});
    }
}

}  // namespace stomp
