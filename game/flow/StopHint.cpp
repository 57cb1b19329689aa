/*
 * Warns a player who is holding while a car or person is close ahead. Start caches the layers, the
 * giant and the spawner root; Update then combines the input with Danger's scan and writes the
 * group's alpha only on a change.
 */
#include "game/flow/StopHint.h"

#include <cmath>

#include "game/flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/CanvasGroup.h"

namespace stomp {

STOMP_REGISTER(StopHint);
void StopHint::Reflect(TypeBuilder<StopHint>& r) {
  r.Field("group", &StopHint::group);
  r.State("showing", &StopHint::showing_);
}

void StopHint::Start() {
  Engine& e = gameObject()->engine();
  carLayer_ = e.LayerFromName("Car");
  personLayer_ = e.LayerFromName("Enemy");
  if (group) group->alpha = 0;
  if (GameObject* g = e.FindWithTag("Player")) giant_ = g->transform();
  for (GameObject* root : e.RootObjects())
    if (root->name == "Spawners") spawners_ = root->transform();
}

bool StopHint::Danger() const {
  if (!giant_ || !spawners_) return false;
  const float z0 = giant_->position().z;
  for (Transform* spawner : spawners_->children()) {
    // Only direct children of a spawner are examined, so deeper objects go unnoticed.
    for (Transform* t : spawner->children()) {
      GameObject* g = t->gameObject();
      if (!g->activeInHierarchy() || (g->layer != carLayer_ && g->layer != personLayer_)) continue;
      const Vector3 p = t->position();
      // With the giant at z 10, objects count between 10.5 and 10 + kAhead. The side limit is
      // measured from world x 0, not from the giant.
      if (p.z > z0 + 0.5f && p.z < z0 + kAhead && std::fabs(p.x) < kSide) return true;
    }
  }
  return false;
}

void StopHint::Update() {
  GameManager* gm = GameManager::instance.get();
  // Danger stands last, so the scan is skipped unless the pointer is held.
  const bool show = gm && !gm->isGameOver && Input::GetMouseButton(0) && Danger();
  if (show == showing_) return;
  showing_ = show;
  if (group) group->alpha = show ? 1.0f : 0.0f;
}

}  // namespace stomp
