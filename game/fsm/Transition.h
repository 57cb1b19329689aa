// The state machine's enumerations, Transition and StateID, and their member names (log
// lines and the dump print values by name).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/EnumNames.h"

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

template <>
struct EnumNames<Transition> {
  static constexpr std::pair<const char*, Transition> values[] = {{"NullTransition", Transition::NullTransition},
                                                                  {"SeePlayer", Transition::SeePlayer},
                                                                  {"LostPlayer", Transition::LostPlayer},
                                                                  {"LeavePlayer", Transition::LeavePlayer}};
};
template <>
struct EnumNames<StateID> {
  static constexpr std::pair<const char*, StateID> values[] = {{"NullState", StateID::NullState},
                                                               {"Shake", StateID::Shake},
                                                               {"Patrol", StateID::Patrol},
                                                               {"Follow", StateID::Follow}};
};

// The member name; a value outside the enumeration prints as its number.
std::string TransitionName(Transition t);
std::string StateIDName(StateID id);

}  // namespace stomp
