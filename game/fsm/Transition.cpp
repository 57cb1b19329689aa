#include "game/fsm/Transition.h"

namespace stomp {

std::string TransitionName(Transition t) {
  switch (t) {
    case Transition::NullTransition:
      return "NullTransition";
    case Transition::SeePlayer:
      return "SeePlayer";
    case Transition::LostPlayer:
      return "LostPlayer";
    case Transition::LeavePlayer:
      return "LeavePlayer";
  }
  return std::to_string(static_cast<int32_t>(t));
}

std::string StateIDName(StateID id) {
  switch (id) {
    case StateID::NullState:
      return "NullState";
    case StateID::Shake:
      return "Shake";
    case StateID::Patrol:
      return "Patrol";
    case StateID::Follow:
      return "Follow";
  }
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace stomp
