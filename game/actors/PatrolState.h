// PatrolState: an enemy walking straight ahead. It turns back and slows to 0.5 m/s before
// a foot in front of it (unless that foot is the lifting one, raised 0.4 m or more), turns
// its back on the giant at the game-over event, and hands over to the shake state when a
// footfall has thrown the enemy.
#pragma once

#include "game/fsm/FSMState.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Animator;

class PatrolState : public FSMState {
 public:
  static constexpr float kWalkSpeed = 1.0f;  // metres per second
  static constexpr float kLeaveSpeed = 0.5f;
  static constexpr float kWindowX = 1.0f;  // foot-in-front window, strictly below
  static constexpr float kWindowZ = 1.1f;
  static constexpr float kFrontAngle = 90.0f;  // degrees, strictly below
  static constexpr float kRaisedHeight = 0.4f;

  // Adds its game-over handler to GameManager's GameOverAction at once; the handler stays
  // there until it has run, also when the enemy is gone (see KeepUntilGameOver).
  PatrolState(FSMSystem* fSMSystem, Transform* thisGameObjTra);
  ~PatrolState() override;

  void Act() override;
  void Reason() override;
  void DoBeforeEnter() override;

 private:
  void GameOverShow();
  bool leftPuanDuan();
  bool rightPuanDuan();
  bool InWindow(const Transform* foot) const;
  bool InFront(const Transform* foot) const;
  void TurnBack();

  bool isZhenDong = false;
  float m_speed = kWalkSpeed;
  Ref<Transform> player;
  Ref<Transform> currentTra;
  Ref<Transform> leftPoint;
  Ref<Transform> rightPoint;
  Ref<Animator> ani;
  bool needCheck = false;
  bool onList_ = false;
};

}  // namespace stomp
