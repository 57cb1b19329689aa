/*
 * Sets an Animator's speed from the change of position between two late updates; the first to
 * measure after enabling has nothing to compare with and sets speed 0.
 */
#include "platform/anim/TravelSpeed.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(TravelSpeed);
void TravelSpeed::Reflect(TypeBuilder<TravelSpeed>& r) {
  r.Field("animator", &TravelSpeed::animator);
  r.Field("axis", &TravelSpeed::axis);
  r.Field("distancePerLoop", &TravelSpeed::distancePerLoop);
  r.State("last", &TravelSpeed::last_);
  r.State("measured", &TravelSpeed::measured_);
}

// A pause (disabled, or the object inactive) is no travel: measuring starts afresh.
void TravelSpeed::OnEnable() { measured_ = false; }

void TravelSpeed::LateUpdate() {
  const Transform* t = transform();
  const Vector3 now = t->position();
  const float dt = Time::deltaTime();
  // Returning before last_ is renewed lets travel made while dt is 0 count towards the next
  // measured step.
  if (!animator || dt <= 0) return;
  float pace = 0;
  if (measured_ && distancePerLoop > 0) {
    const float along = Vector3::Dot(now - last_, t->rotation() * axis.Normalized());
    // Moving 0.1 along the axis in 0.02 seconds with 2 per loop gives 2.5.
    pace = std::max(0.0f, along / dt / distancePerLoop);
  }
  animator->speed = pace;
  last_ = now;
  measured_ = true;
}

}  // namespace stomp
