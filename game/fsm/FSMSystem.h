// FSMSystem: a small finite-state machine. The first state added becomes current (without
// its enter hook); PerformTransition switches synchronously (leave hook, then enter hook);
// Update runs the current state's Act, then Reason of whichever state is current then.
// States are shared: one taken out of the table stays valid while it is current or while
// anything else (an event list) still holds it.
#pragma once

#include <map>
#include <memory>

#include "game/fsm/FSMState.h"

namespace stomp {

class FSMSystem {
 public:
  FSMSystem() = default;

  void AddState(std::shared_ptr<FSMState> state);
  void DeleteState(StateID stateID);
  void PerformTransition(Transition transition);
  // Once per frame, from the owner's frame update. Does nothing before the first AddState.
  void Update();

  // The registered state under `id`; null when none.
  std::shared_ptr<FSMState> GetState(StateID id) const;

  StateID currentStateID = StateID::NullState;
  // Null until the first state is added; never cleared afterwards.
  std::shared_ptr<FSMState> currentState;

 private:
  std::map<StateID, std::shared_ptr<FSMState>> stateDic;
};

}  // namespace stomp
