/*
 * Holds a spawner disabled until the tagged giant has advanced along z from its start-up position,
 * then enables it and switches itself off.
 */
#include "game/actors/StartOnWalk.h"

#include "game/actors/CreatNpc.h"
#include "game/actors/Street.h"
#include "game/flow/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(StartOnWalk);
void StartOnWalk::Reflect(TypeBuilder<StartOnWalk>& r) {
  r.Field("spawner", &StartOnWalk::spawner);
  r.State("giant", &StartOnWalk::giant_);
  r.State("startZ", &StartOnWalk::startZ_);
}

void StartOnWalk::Start() {
  if (GameObject* g = gameObject()->engine().FindWithTag("Player")) giant_ = g->transform();
  if (giant_) startZ_ = giant_->position().z;
  if (spawner) spawner->SetEnabled(false);
}

void StartOnWalk::Update() {
  if (!giant_ || !spawner) return;
  GameManager* gm = Level();
  // Without this, a giant moving after the level ended would start the spawner.
  if (gm && gm->isGameOver) return;
  // Signed difference: stepping back towards -z never releases the spawner.
  if (giant_->position().z - startZ_ < kMoved) return;
  spawner->SetEnabled(true);
  SetEnabled(false);
}

}  // namespace stomp
