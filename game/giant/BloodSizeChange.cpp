/*
 * Advances one running size three times a frame, once per axis, and writes it as the local scale.
 */
#include "game/giant/BloodSizeChange.h"

#include "platform/core/Time.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(BloodSizeChange);

void BloodSizeChange::Reflect(TypeBuilder<BloodSizeChange>& r) { r.State("size", &BloodSizeChange::size); }

void BloodSizeChange::Start() { size = 0.1f; }

void BloodSizeChange::Update() {
  if (transform()->localScale().x > kMaxScale) return;
  // From 0.1, a frame of 0.05 s gives a step of 0.01 and the scale 0.11, 0.12, 0.13.
  const float step = Time::deltaTime() / 5.0f;
  Vector3 s;
  s.x = size += step;
  s.y = size += step;
  s.z = size += step;
  transform()->SetLocalScale(s);
}

}  // namespace stomp
