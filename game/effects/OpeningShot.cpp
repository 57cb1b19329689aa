/*
 * Keeps its object active until the player has moved along z, then turns it off.
 */
#include "game/effects/OpeningShot.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(OpeningShot);
void OpeningShot::Reflect(TypeBuilder<OpeningShot>& r) {
  r.State("giant", &OpeningShot::giant_);
  r.State("startZ", &OpeningShot::startZ_);
}

void OpeningShot::Start() {
  if (GameObject* g = gameObject()->engine().FindWithTag("Player")) giant_ = g->transform();
  if (giant_) startZ_ = giant_->position().z;
}

void OpeningShot::Update() {
  // The difference is signed, so moving towards smaller z never ends the shot.
  if (giant_ && giant_->position().z - startZ_ >= kMoved) gameObject()->SetActive(false);
}

}  // namespace stomp
