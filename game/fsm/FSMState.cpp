/*
 * Edits and reads one state's table of outgoing transitions, with one target for each transition.
 * Null values are refused on the way in, so NullState from the lookup stands for a missing entry,
 * and the machine's PerformTransition then stays in its current state.
 */
#include "game/fsm/FSMState.h"

#include "platform/core/Log.h"

namespace stomp {

void FSMState::AddTransition(Transition trans, stomp::StateID id) {
  if (trans == Transition::NullTransition) {
    Log::Error("不允许NullTransition");
    return;
  }
  if (id == stomp::StateID::NullState) {
    Log::Error("不允许NullStateID");
    return;
  }
  // The first target stays; pointing a transition elsewhere takes DeleteTransition first.
  if (transitionStateDic.contains(trans)) {
    Log::Error("添加转换条件的时候" + TransitionName(trans) + "已经存在于transitionStateDic中");
    return;
  }
  transitionStateDic[trans] = id;
}

void FSMState::DeleteTransition(Transition trans) {
  if (trans == Transition::NullTransition) {
    Log::Error("不允许NullTransition");
    return;
  }
  if (transitionStateDic.erase(trans) > 0) return;
  Log::Error("删除转换条件的时候" + TransitionName(trans) + "不存在于transitionStateDic中");
}

stomp::StateID FSMState::GetOutputState(Transition trans) const {
  auto it = transitionStateDic.find(trans);
  return it == transitionStateDic.end() ? stomp::StateID::NullState : it->second;
}

}  // namespace stomp
