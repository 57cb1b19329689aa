#include "game/actors/ShakeState.h"

#include "game/actors/EnemyCon.h"
#include "game/actors/Street.h"
#include "game/flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace stomp {

ShakeState::ShakeState(FSMSystem* fSMSystem, Transform* thisGameObj) : FSMState(fSMSystem) {
  currentTra = thisGameObj;
  stateID = stomp::StateID::Shake;
  neekCheck = false;
  player = TaggedTransform("Player");
  if (thisGameObj) rig = thisGameObj->GetComponent<Rigidbody>();
}

void ShakeState::DoBeforeEnter() {
  FSMState::DoBeforeEnter();
  if (!currentTra) return;
  ani = currentTra->GetComponent<Animator>();
  GameManager* gm = Level();
  if (gm && gm->currentPoint) FaceAwayFrom(*currentTra, gm->currentPoint->position());
  if (!ani) return;
  ani->applyRootMotion = false;  // the shake plays in place
  ani->SetTrigger("Shake");
}

void ShakeState::Act() {
  GameManager* gm = Level();
  if (gm && gm->isGameOver) return;  // frozen: the timer stops, root motion stays as it is
  timer += Time::deltaTime();
  if (timer > kShakeTime && !neekCheck) {
    neekCheck = true;
    timer = 0;
    if (ani) ani->applyRootMotion = true;  // from now on the animation runs the enemy off
  }
  auto* enemy = currentTra ? currentTra->GetComponent<EnemyCon>() : nullptr;
  if (!enemy || !enemy->isFly) return;
  // Another footfall within reach: the shake starts over, facing away from the new foot.
  timer = 0;
  neekCheck = false;
  DoBeforeEnter();
  enemy->isFly = false;
}

}  // namespace stomp
