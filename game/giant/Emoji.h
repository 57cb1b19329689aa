// Emoji: a reaction bubble over a thrown or frightened actor. It receives the actor through
// the message "Follow" right after cloning; at start it rises 0.7 m, takes the main camera's
// rotation once and schedules its own destruction 5 s of game time later. Each frame it
// pulses between scale 0.2 and 0.4 and follows the actor in x and z at its own height; it
// disappears as soon as the actor is gone.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class Emoji : public Component {
 public:
  static constexpr float kRise = 0.7f;      // metres above the spawn point
  static constexpr float kLifetime = 5.0f;  // game seconds

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<Emoji>& r);

 private:
  void Follow(Transform* transforms);
  void ChangeSize();

  bool Add = false;  // growing (true) or shrinking
  float changeSize = 0;
  Ref<Transform> followTra;
};

}  // namespace stomp
