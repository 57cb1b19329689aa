/*
 * Holds the lookups and load-time checks for the state machine data that an animator plays.
 * States, parameters and transitions refer to each other by name, and the lookups turn those names
 * into list indices, with -1 for no match. OnLoaded reports names that lead nowhere, each with the
 * path of the offending entry in the data.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(AnimatorController);

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& r) {
  r.Field("parameters", &AnimatorController::parameters);
  r.Field("states", &AnimatorController::states);
  r.Field("transitions", &AnimatorController::transitions);
  r.Field("defaultState", &AnimatorController::defaultState);
}

// Scans in list order, so of several states with the same name only the first can be reached.
int AnimatorController::FindState(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::defaultStateIndex() const {
  if (states.empty()) return -1;
  int i = defaultState.empty() ? 0 : FindState(defaultState);
  // An unknown default name falls back to the first state, so -1 is returned only when there are
  // no states.
  return i < 0 ? 0 : i;
}

void AnimatorController::OnLoaded(AssetLoad& ctx) {
  if (!defaultState.empty() && FindState(defaultState) < 0)
    ctx.Fail("/defaultState", "no state named \"" + defaultState + "\"");
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    std::string p = "/transitions/" + std::to_string(i);
    // "Any" is accepted as a source without a lookup, since it stands for every state; a target
    // must name a real one.
    if (t.from != "Any" && FindState(t.from) < 0) ctx.Fail(p + "/from", "no state named \"" + t.from + "\"");
    if (FindState(t.to) < 0) ctx.Fail(p + "/to", "no state named \"" + t.to + "\"");
    for (size_t k = 0; k < t.conditions.size(); ++k)
      if (FindParameter(t.conditions[k].parameter) < 0)
        ctx.Fail(p + "/conditions/" + std::to_string(k) + "/parameter",
                 "no parameter named \"" + t.conditions[k].parameter + "\"");
  }
}

}  // namespace stomp
