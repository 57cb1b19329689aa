/*
 * Walks an enemy forward and decides when it turns round, leaves or becomes scared. Act moves
 * first and then looks for a foot in the way, while Reason waits for the isFly flag raised by the
 * enemy's Fly and requests the shake. The game-over handler can run after the enemy is gone, so it
 * tests currentTra before touching it, and onList_ records whether the handler is still
 * subscribed.
 */
#include "game/actors/PatrolState.h"

#include <cmath>

#include "game/actors/EnemyCon.h"
#include "game/actors/Street.h"
#include "game/flow/GameManager.h"
#include "game/fsm/FSMSystem.h"
#include "game/fsm/StateKeeper.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"

namespace stomp {

PatrolState::PatrolState(FSMSystem* fSMSystem, Transform* thisGameObjTra) : FSMState(fSMSystem) {
  currentTra = thisGameObjTra;
  stateID = stomp::StateID::Patrol;
  if (GameManager* gm = Level()) {
    gm->GameOverAction.Add<&PatrolState::GameOverShow>(this);
    onList_ = true;
  }
  player = TaggedTransform("Player");
  leftPoint = TaggedTransform("LeftPoint");
  rightPoint = TaggedTransform("RightPoint");
  if (thisGameObjTra) ani = thisGameObjTra->GetComponent<Animator>();
  m_speed = kWalkSpeed;
  isZhenDong = false;
}

PatrolState::~PatrolState() {
  // Only reached with the handler still listed when the level itself goes away.
  if (onList_)
    if (GameManager* gm = Level()) gm->GameOverAction.Remove<&PatrolState::GameOverShow>(this);
}

void PatrolState::DoBeforeEnter() {
  FSMState::DoBeforeEnter();
  isZhenDong = false;
}

void PatrolState::Act() {
  GameManager* gm = Level();
  bool over = gm && gm->isGameOver;
  // Covers an end of level seen through the flag before the event reached this state; needCheck,
  // set by the handler, stops later frames from repeating it.
  if (over && !needCheck) GameOverShow();
  if (!currentTra) return;
  currentTra->Translate(Vector3::Forward() * (m_speed * Time::deltaTime()), Space::Self);
  if (over) return;  // no foot tests once the level has ended
  const Transform* foot = nullptr;
  // The null test must come first, because the window and angle tests dereference the foot.
  if (leftPoint && leftPuanDuan() && InFront(leftPoint.get()))
    foot = leftPoint.get();
  else if (rightPoint && rightPuanDuan() && InFront(rightPoint.get()))
    foot = rightPoint.get();
  if (!foot) return;
  // The enemy walks on under the lifting foot while it is raised; the planted one always counts.
  if (gm && gm->otherPoint == foot && foot->position().y >= kRaisedHeight) return;
  // After the turn the foot lies behind, for example at 180 degrees instead of 0, so InFront fails
  // and the enemy does not flip back next frame.
  TurnBack();
}

void PatrolState::Reason() {
  auto* enemy = currentTra ? currentTra->GetComponent<EnemyCon>() : nullptr;
  if (!enemy || !enemy->isFly) return;
  fSMSystem->PerformTransition(Transition::SeePlayer);
  // Consumes the footfall; left set, ShakeState::Act would take it for another one and start the
  // shake over.
  enemy->isFly = false;
}

bool PatrolState::InWindow(const Transform* foot) const {
  Vector3 e = currentTra->position(), f = foot->position();
  if (!(std::fabs(e.x - f.x) < kWindowX)) return false;
  return std::fabs(e.z - f.z) < kWindowZ;
}

bool PatrolState::leftPuanDuan() { return InWindow(leftPoint.get()); }

bool PatrolState::rightPuanDuan() { return InWindow(rightPoint.get()); }

bool PatrolState::InFront(const Transform* foot) const {
  // Height counts in this angle: a foot straight above an enemy walking on the level is at 90
  // degrees and so is not in front.
  return Vector3::Angle(currentTra->forward(), foot->position() - currentTra->position()) < kFrontAngle;
}

void PatrolState::TurnBack() {
  currentTra->SetForward(-currentTra->forward());
  m_speed = kLeaveSpeed;
  if (ani) ani->SetBool("isLeave", true);
}

void PatrolState::GameOverShow() {
  if (onList_) {
    if (GameManager* gm = Level()) gm->GameOverAction.Remove<&PatrolState::GameOverShow>(this);
    onList_ = false;
  }
  // Parks this state for freeing at the end of the frame, not now.
  StateKeeper::Release(this);
  if (!currentTra) return;  // the enemy is gone
  needCheck = true;
  if (player) FaceAwayFrom(*currentTra, player->position());
  m_speed = kLeaveSpeed;
  if (ani) ani->SetBool("isLeave", true);
}

}  // namespace stomp
