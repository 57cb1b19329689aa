/*
 * Stateless helpers for the street actors; the look-ups give null when the engine, tagged object
 * or level is absent, so callers test the result.
 */
#include "game/actors/Street.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "platform/scene/Engine.h"

namespace stomp {

float HorizontalDistance(const Vector3& a, const Vector3& b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

void FaceAwayFrom(Transform& t, const Vector3& from) {
  Vector3 p = t.position();
  // Dropping y keeps the actor from tilting towards a higher or lower point.
  Vector3 away{p.x - from.x, 0, p.z - from.z};
  if (away.SqrMagnitude() == 0.0f) return;
  t.SetForward(away);
}

Transform* TaggedTransform(const std::string& tag) {
  Engine* e = Engine::CurrentOrNull();
  GameObject* g = e ? e->FindWithTag(tag) : nullptr;
  return g ? g->transform() : nullptr;
}

GameManager* Level() { return GameManager::instance.get(); }

}  // namespace stomp
