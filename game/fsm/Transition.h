// The state machine's enumerations, Transition and StateID, and their member names (log
// lines and the dump print values by name).
#pragma once

#include <cstdint>
#include <string>

namespace stomp {

enum class Transition : int32_t {
  NullTransition = 0,  // no transition; every operation refuses it
  SeePlayer = 1,
  LostPlayer = 2,
  LeavePlayer = 3,
};

enum class StateID : int32_t {
  NullState = 0,  // no state; also what a missing transition leads to
  Shake = 1,
  Patrol = 2,
  Follow = 3,
};

// The member name; a value outside the enumeration prints as its number.
std::string TransitionName(Transition t);
std::string StateIDName(StateID id);

}  // namespace stomp
