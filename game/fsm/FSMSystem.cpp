#include "game/fsm/FSMSystem.h"

#include "platform/core/Log.h"

namespace stomp {

void FSMSystem::AddState(std::shared_ptr<FSMState> state) {
  if (!state) {
    Log::Error("FSMState不能为空");
    return;
  }
  // The start state is taken before the duplicate test, and silently: no enter hook.
  if (!currentState) {
    currentState = state;
    currentStateID = state->StateID();
  }
  if (stateDic.contains(state->StateID())) {
    Log::Error("状态" + StateIDName(state->StateID()) + "已经存在，无法重复添加");
    return;
  }
  stateDic[state->StateID()] = std::move(state);
}

void FSMSystem::DeleteState(StateID stateID) {
  if (stateID == StateID::NullState) {
    Log::Error("无法删除空状态");
    return;
  }
  // The current state is left in place even when it is the one removed.
  if (stateDic.erase(stateID) > 0) return;
  Log::Error("无法删除不存在的状态");
}

void FSMSystem::PerformTransition(Transition transition) {
  if (transition == Transition::NullTransition) {
    Log::Error("无法执行空的转换条件");
    return;
  }
  if (!currentState) return;
  StateID id = currentState->GetOutputState(transition);
  if (id == StateID::NullState) {
    Log::Warning("当前状态" + StateIDName(currentStateID) + "无法根据转换条件" + TransitionName(transition) +
                 "发生转换");
    return;
  }
  auto it = stateDic.find(id);
  if (it == stateDic.end()) {
    Log::Error("在状态机里面不存在状态" + StateIDName(id) + ",无法进行状态转换");
    return;
  }
  // Held here so the old state survives its leave hook even if that hook deletes it.
  std::shared_ptr<FSMState> old = currentState;
  std::shared_ptr<FSMState> next = it->second;
  old->DoAfterLeave();
  currentState = next;
  currentStateID = next->StateID();
  next->DoBeforeEnter();
}

void FSMSystem::Update() {
  if (!currentState) return;
  std::shared_ptr<FSMState> acting = currentState;
  acting->Act();
  // Read again: Act may have switched states, and Reason belongs to the new one.
  std::shared_ptr<FSMState> reasoning = currentState;
  reasoning->Reason();
}

std::shared_ptr<FSMState> FSMSystem::GetState(StateID id) const {
  auto it = stateDic.find(id);
  return it == stateDic.end() ? nullptr : it->second;
}

}  // namespace stomp
