// FSMState: abstract state of an FSMSystem. A state knows its own id and maps transitions to
// the ids of the states they lead to. Misuse is logged with fixed texts and ignored.
#pragma once

#include <map>

#include "game/fsm/Transition.h"
#include "platform/core/Object.h"

namespace stomp {

class FSMSystem;

// An Object so that callback lists can hold a state by handle (a state outlives a scene
// object's hooks when it sits on an event list).
class FSMState : public Object {
 public:
  // Does not register the state; the owner adds it to the machine afterwards.
  explicit FSMState(FSMSystem* fSMSystem) : fSMSystem(fSMSystem) {}
  ~FSMState() override = default;

  stomp::StateID StateID() const { return stateID; }

  void AddTransition(Transition trans, stomp::StateID id);
  void DeleteTransition(Transition trans);
  // NullState when this state has no such transition; never logs.
  stomp::StateID GetOutputState(Transition trans) const;

  // Right after becoming current through a transition (not when made the start state).
  virtual void DoBeforeEnter() {}
  // Right before stopping being current through a transition.
  virtual void DoAfterLeave() {}
  virtual void Act() = 0;
  virtual void Reason() = 0;

 protected:
  stomp::StateID stateID = stomp::StateID::NullState;
  std::map<Transition, stomp::StateID> transitionStateDic;
  // Non-owning: the machine runs its states, so it is alive whenever Act or Reason runs.
  FSMSystem* fSMSystem;
};

}  // namespace stomp
