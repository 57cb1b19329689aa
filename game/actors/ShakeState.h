// ShakeState: a scared enemy. It faces away from the foot that landed last and shakes in
// place (root motion off) for just over 1 s, then its animation runs it off (root motion
// on); a new footfall within 3 m restarts the shake. Frozen once the level has ended.
#pragma once

#include "game/fsm/FSMState.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Animator;
class Rigidbody;

class ShakeState : public FSMState {
 public:
  static constexpr float kShakeTime = 1.0f;  // game seconds, strictly above

  ShakeState(FSMSystem* fSMSystem, Transform* thisGameObj);

  void Act() override;
  void Reason() override {}
  void DoBeforeEnter() override;
  void DoAfterLeave() override { FSMState::DoAfterLeave(); }

 private:
  Ref<Transform> currentTra;
  Ref<Animator> ani;
  float timer = 0;
  bool neekCheck = false;
  Ref<Rigidbody> rig;
  Ref<Transform> player;
};

}  // namespace stomp
