/*
 * One template serves both enumerations: EnumName gets nullptr as its fallback, so a null result
 * selects the decimal number.
 */
#include "game/fsm/Transition.h"

namespace stomp {

namespace {
template <class E>
std::string NameOrNumber(E v) {
  const char* n = EnumName(v, nullptr);
  return n ? n : std::to_string(static_cast<int32_t>(v));
}
}  // namespace

std::string TransitionName(Transition t) { return NameOrNumber(t); }
std::string StateIDName(StateID id) { return NameOrNumber(id); }

}  // namespace stomp
