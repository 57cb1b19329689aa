// StateKeeper: shares the ownership of states that sit on an event list of the level, so a
// state stays valid until its handler has run even after its owner (an enemy) is gone.
// Released states are freed at the end of the frame (never inside their own handler);
// everything kept is freed when the scene unloads, with the lists that referred to it.
#pragma once

#include <memory>
#include <vector>

#include "game/fsm/FSMState.h"
#include "platform/scene/Module.h"

namespace stomp {

class StateKeeper : public EngineModule {
 public:
  using EngineModule::EngineModule;

  // On the current engine; does nothing without one.
  static void Keep(std::shared_ptr<FSMState> state);
  static void Release(const FSMState* state);

  int keptCount() const { return static_cast<int>(kept_.size()); }

  void EndFrame() override { released_.clear(); }
  void SceneUnloaded() override;

 private:
  std::vector<std::shared_ptr<FSMState>> kept_;
  std::vector<std::shared_ptr<FSMState>> released_;
};

}  // namespace stomp
