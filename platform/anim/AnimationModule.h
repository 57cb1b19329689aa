// AnimationModule: the engine module of the animation slot. It advances every enabled
// Animator once per frame by the frame's game delta, in the order they were enabled.
#pragma once

#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Module.h"

namespace stomp {

class Animator;

class AnimationModule : public EngineModule {
 public:
  explicit AnimationModule(Engine& engine) : EngineModule(engine) {}
  int order() const override { return 0; }
  void AnimationUpdate(float dt) override;

  void Add(Animator* a);
  void Remove(Animator* a);

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animator>> snapshot_;  // the list as it stood, during the walk
  bool dirty_ = false;
};

}  // namespace stomp
