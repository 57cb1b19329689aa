/*
 * Turns the hold input into a wanted state for the tip each frame, and touches the tip's object
 * only when that state differs from its current one.
 */
#include "game/flow/HoldHint.h"

#include "game/flow/GameManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(HoldHint);
void HoldHint::Reflect(TypeBuilder<HoldHint>& r) {
  r.Field("hint", &HoldHint::hint);
  r.Field("idleSeconds", &HoldHint::idleSeconds);
  r.State("held", &HoldHint::held_);
  r.State("idle", &HoldHint::idle_);
}

void HoldHint::Update() {
  if (!hint) return;
  GameManager* gm = GameManager::instance.get();
  if (gm && gm->isGameOver) return;  // the result pages take the tip away themselves
  const bool holding = Input::GetMouseButton(0) || Input::GetKey(KeyCode::Space);
  if (holding) {
    held_ = true;
    idle_ = 0;
  } else {
    // Unscaled, so the count also runs while the time scale is 0.
    idle_ += Time::unscaledDeltaTime();
  }
  // With idleSeconds at 6, the first hold hides the tip and 6 s after the release it returns.
  const bool show = !held_ || idle_ >= idleSeconds;
  if (hint->activeSelf() != show) hint->SetActive(show);
}

}  // namespace stomp
