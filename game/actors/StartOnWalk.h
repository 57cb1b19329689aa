// StartOnWalk: holds a spawner back until the giant first moves, then lets it run, so that
// a lane's first car (its `firstDelay`, counted from then) meets the giant at the same
// footfall whenever the player starts to walk. A level puts it beside the spawner of its
// first lesson; the spawner itself starts disabled in the level data.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class CreatNpc;

class StartOnWalk : public Component {
 public:
  static constexpr float kMoved = 0.001f;  // metres along the street that count as a first step

  Ref<CreatNpc> spawner;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<StartOnWalk>& r);

 private:
  Ref<Transform> giant_;
  float startZ_ = 0;
};

}  // namespace stomp
